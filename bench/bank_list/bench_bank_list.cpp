// The bank-note title tool over a generated list of 15,000 banks: the window made, the list
// read and the grid painted for the first time; a sort by each column with the repaint; and
// paging through the whole grid. Medians of several runs, offscreen.
#include "bank_source.h"
#include "collection/main_data.h"
#include "platform/folders.h"
#include "tools/ui/bank_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBanks = 15000;
constexpr int kRuns = 15;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Draws the grid as the screen would show it; rendered into an image, so the offscreen
// platform cannot skip it.
void paintGrid(QTableView &grid)
{
    static QImage page;
    if (page.size() != grid.size())
        page = QImage(grid.size(), QImage::Format_RGB32);
    grid.render(&page);
}

// Names, places and titles of the shapes the shipped list has, in realistic variety.
BankList generatedBanks()
{
    static const char *const kNames[] = {"X", "C NB", "Farmers NB", "Citizens NB", "Merchants NB", "Second NB of C",
                                         "Third NB&TC of C", "N Exchange B of C", "Union NB", "First TC",
                                         "Farmers & Merchants NB", "Old Second NB", "Peoples NB&TC"};
    static const char *const kStates[] = {"PA", "NY", "OH", "IL", "IA", "TX", "KS", "NE", "MA", "CT", "IN", "MN"};
    QRandomGenerator random(1863);
    std::vector<QString> cities;
    std::vector<QString> counties;
    for (int i = 0; i < 3000; ++i)
        cities.push_back(QStringLiteral("Town %1 %2").arg(QChar(u'A' + i % 26)).arg(i));
    for (int i = 0; i < 900; ++i)
        counties.push_back(QStringLiteral("County %1").arg(i));
    BankList banks;
    for (int i = 0; i < kBanks; ++i) {
        tNBN bank;
        bank.Charter = 1 + int(random.bounded(14320));
        bank.NameNo = quint8(1 + random.bounded(3));
        bank.BankName = QString::fromLatin1(kNames[random.bounded(int(std::size(kNames)))]);
        bank.State = QString::fromLatin1(kStates[random.bounded(int(std::size(kStates)))]);
        bank.City = cities[random.bounded(quint32(cities.size()))];
        bank.County = counties[random.bounded(quint32(counties.size()))];
        banks.push_back(bank);
    }
    assignBankOrders(banks);
    return banks;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Folders::setProgramFolder(folder.path());
    QFile file(QDir(folder.path()).filePath(QString::fromLatin1(kBankListFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bankListBytes(generatedBanks())) <= 0) {
        std::fprintf(stderr, "the bank list could not be written\n");
        return 1;
    }
    file.close();

    MainData data;
    bool inUse = false;
    bool nepalScript = false;
    const ConverterHost host{data, inUse, nepalScript, 1, 1, {}};
    QWidget owner;
    owner.resize(1024, 768);

    std::vector<double> opens;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *form = new TNBNForm(host, {}, &owner);
        form->show();
        paintGrid(*form->DrawGrid1);
        opens.push_back(milliseconds(timer));
        if (form->RowCount() != kBanks + 1) {
            std::fprintf(stderr, "read %d rows\n", form->RowCount());
            return 1;
        }
        delete form;
    }

    auto *form = new TNBNForm(host, {}, &owner);
    form->show();
    paintGrid(*form->DrawGrid1);
    std::vector<std::vector<double>> sorts(kBankColumns);
    std::vector<std::vector<double>> sortsShown(kBankColumns);
    for (int run = 0; run < kRuns; ++run) {
        // Each sort starts from another column's order, so every one moves the banks.
        for (int column : {3, 0, 2, 4, 1, 0}) {
            QElapsedTimer timer;
            timer.start();
            form->DrawGrid1MouseDown(column);
            sorts[std::size_t(column)].push_back(milliseconds(timer));
            paintGrid(*form->DrawGrid1);
            sortsShown[std::size_t(column)].push_back(milliseconds(timer));
        }
    }

    std::vector<double> pages;
    QScrollBar *bar = form->DrawGrid1->verticalScrollBar();
    QElapsedTimer whole;
    whole.start();
    for (int at = 0; at <= bar->maximum(); at += bar->pageStep()) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(at);
        paintGrid(*form->DrawGrid1);
        pages.push_back(milliseconds(timer));
    }
    const double through = milliseconds(whole);

    std::printf("bank list of %d banks, offscreen, medians of %d runs\n", kBanks, kRuns);
    std::printf("read and first paint:        %.1f ms (slowest %.1f)\n", median(opens),
                *std::max_element(opens.begin(), opens.end()));
    static const char *const kTitles[] = {"Charter", "State", "County", "City", "Bank Name"};
    for (int column = 0; column < kBankColumns; ++column) {
        const auto &times = sorts[std::size_t(column)];
        const auto &shown = sortsShown[std::size_t(column)];
        std::printf("sort by %-10s %.2f ms (slowest %.2f); with the repaint %.2f ms (slowest %.2f)\n", kTitles[column],
                    median(times), *std::max_element(times.begin(), times.end()), median(shown),
                    *std::max_element(shown.begin(), shown.end()));
    }
    std::printf("page down and repaint:       %.2f ms (slowest %.2f), %zu pages in %.0f ms\n", median(pages),
                *std::max_element(pages.begin(), pages.end()), pages.size(), through);
    delete form;
    return 0;
}
