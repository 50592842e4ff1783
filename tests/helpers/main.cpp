/*
 * Runs each helpers test class in turn with the same arguments, exiting with 1 if any reported
 * failures.
 */
#include "helpers_tests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runCurrencyTest(argc, argv);
    failed += runNumberFormatTest(argc, argv);
    failed += runDayNumberTest(argc, argv);
    failed += runCommaTextTest(argc, argv);
    failed += runTextUtilsTest(argc, argv);
    return failed == 0 ? 0 : 1;
}
