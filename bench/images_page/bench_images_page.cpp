// The Images page on a coin with many further pictures (a dealer's lot photographed piece by
// piece): entering the page until its tabs are painted, and moving to the last picture's tab.
// The picture files need not exist: the page shows an empty view for a missing one, so the
// figures are the tabs' own cost. Medians of several runs.
// Usage: bench_images_page [pictures] [runs]
#include "collection/comma_text.h"
#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_images.h"
#include "output/ui/image_tab_strip.h"
#include "output/ui/images_page.h"
#include "platform/image/scanner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class NoScanner : public ScanDevice
{
public:
    QStringList devices() override { return {}; }
    ScanResult acquire(const QString &, const std::atomic<bool> &) override { return {}; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(0, std::atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir folder;
    MainData data;
    tCoinInfo coin;
    QStringList entries;
    for (int i = 1; i <= pictures; ++i)
        entries << PackImageEntry(folder.filePath(QStringLiteral("lot/piece %1.jpg").arg(i)),
                                  QStringLiteral("Piece %1").arg(i));
    coin.OtherImages = toCommaText(entries);

    ImagesPageHost host;
    host.translate = [](const QString &, const QString &, const QString &english) { return english; };
    host.message = [](const QString &, const QString &, const QString &) { return 129; };
    host.currentCoin = [&coin] { return &coin; };
    host.setMainCaption = [] {};
    host.shortenPath = [](const QString &path, const QLabel *) { return path; };
    host.setWindowEnabled = [](bool) {};
    ImagesPage page(data, std::move(host), std::make_unique<TScanner>(std::make_unique<NoScanner>()));
    page.resize(1024, 700);
    page.show();
    QCoreApplication::processEvents();

    std::vector<double> entered, moved;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        page.pageShown();
        page.repaint();
        entered.push_back(milliseconds(timer));

        timer.restart();
        page.TabControl1->setCurrentIndex(kFirstFurtherTab + pictures - 1);
        page.repaint();
        moved.push_back(milliseconds(timer));
        page.TabControl1->setCurrentIndex(0);
    }
    std::printf("coin with %d further pictures\n", pictures);
    std::printf("page entered, tabs painted: %.1f ms\n", median(entered));
    std::printf("last picture's tab chosen and painted: %.1f ms\n", median(moved));
    return 0;
}
