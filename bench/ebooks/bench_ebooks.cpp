// The eBooks page's figures: the book list rebuilt on a change of series (20 books of 5,000
// index entries), the chosen page of a 500-page catalogue shown after opening the page, and a
// search through it that finds nothing.
#include "collection/ebook_library.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/ebooks.h"
#include "output/ui/ebooks_page.h"
#include "platform/pdf/pdf_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A catalogue page as the shipped one looks: a title and some 45 lines of a price table.
bool writeCatalogue(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Serif"));
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        font.setPointSize(18);
        painter.setFont(font);
        painter.drawText(QPointF(54, 80), QStringLiteral("Series %1: Crowns of the realm").arg(page));
        font.setPointSize(10);
        painter.setFont(font);
        for (int line = 0; line < 45; ++line)
            painter.drawText(QPointF(54, 120 + line * 15),
                             QStringLiteral("%1  Mint %2  variety %3   12.50   40.00   125.00   900.00")
                                 .arg(1850 + line)
                                 .arg(QChar(u'A' + line % 5))
                                 .arg(line * page % 97));
    }
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);

    // The book list: 20 books of 5,000 entries, the series near the end of each index.
    {
        MainData data;
        QRandomGenerator random(7);
        for (int b = 0; b < 20; ++b) {
            auto book = std::make_unique<tEbook>();
            book->FileName = QStringLiteral("/program/Catalogue %1.eBook").arg(b + 1);
            for (int i = 0; i < 5000; ++i) {
                book->SeriesNumbers.append(1000 + qint32(random.bounded(20000)));
                book->PageNumbers.append(1 + i / 10);
            }
            book->SeriesNumbers[4990] = 99999999;
            data.eLibrary.push_back(std::move(book));
        }
        EbooksPage page(data, EbooksPageHost{});
        SeriesNode node;
        std::vector<double> core, withList;
        for (int run = 0; run < 200; ++run) {
            node.info.CoinType = run % 2 ? 99999999 : 42; // indexed by every book / by none
            QElapsedTimer timer;
            timer.start();
            const BookListContents list = SetUpBookList(data, node.info.CoinType);
            core.push_back(milliseconds(timer));
            timer.restart();
            page.SetUpBookList(&node);
            withList.push_back(milliseconds(timer));
            if (list.items.size() != 20)
                return 1;
        }
        out << "SetUpBookList, 20 books x 5,000 entries: core " << median(core) << " ms, with the list box "
            << median(withList) << " ms (median of 200)\n";
    }

    // A 500-page catalogue: opening the page at page 420, and a search that finds nothing.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Catalogue.pdf"));
    if (!writeCatalogue(pdf, 500)) {
        out << "the catalogue could not be written\n";
        return 1;
    }
    std::vector<double> shown, searched;
    for (int run = 0; run < 5; ++run) {
        MainData data;
        auto book = std::make_unique<tEbook>(loadEbook(pdf));
        book->SeriesNumbers = {7};
        book->PageNumbers = {420};
        data.eLibrary.push_back(std::move(book));
        EbooksPage page(data, EbooksPageHost{});
        page.resize(1024, 700);
        page.show();
        SeriesNode node;
        node.info.CoinType = 7;
        page.SetUpBookList(&node);

        QElapsedTimer timer;
        timer.start();
        page.pageShown();
        // Shown: the view has painted the page (its picture is rendered on paint).
        page.VSPDFViewer1->view()->viewport()->repaint();
        shown.push_back(milliseconds(timer));
        if (page.VSPDFViewer1->CurrentPage() != 420)
            return 1;

        timer.restart();
        page.runSearch(QStringLiteral("sovereign of the isles"), false, false);
        searched.push_back(milliseconds(timer));
    }
    out << "500-page catalogue: page 420 shown " << median(shown) << " ms after the page opens; a search finding "
        << "nothing " << median(searched) << " ms (median of 5)\n";
    return 0;
}
