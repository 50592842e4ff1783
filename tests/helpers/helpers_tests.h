// Each test class of the helpers runs through one of these; main runs them all.
#pragma once

int runCurrencyTest(int argc, char **argv);
int runNumberFormatTest(int argc, char **argv);
int runDayNumberTest(int argc, char **argv);
int runCommaTextTest(int argc, char **argv);
int runTextUtilsTest(int argc, char **argv);
