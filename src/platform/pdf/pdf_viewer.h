// The PDF viewer of the eBooks page, on QtPdf: loads one document, turns pages, zooms,
// searches the text and prints.
#pragma once

#include <QHash>
#include <QWidget>

class QPdfDocument;
class QPdfView;

class PdfViewer : public QWidget
{
    Q_OBJECT
public:
    enum ZoomModes { FitWidth = 1, WholePage = 2 };

    explicit PdfViewer(QWidget *parent = nullptr);
    ~PdfViewer() override;

    // False, with the viewer left empty, when the file cannot be opened (missing, damaged or
    // encrypted).
    bool Load(const QString &fileName);
    QString fileName() const { return m_fileName; }
    int pageCount() const;

    // Pages are counted from 1; 0 while no document is loaded. A page outside the document is
    // refused (false) and the page shown stays.
    int CurrentPage() const;
    bool setCurrentPage(int page);

    // Zoom in percent of the page's printed size; in the fit modes, the zoom they came to.
    int Zoom() const;
    void setZoom(int percent);
    void setZoomMode(int mode);

    // Searches from the last match (or the page shown) to the end and on from the start; a
    // match turns to its page. False when the text is nowhere in the document.
    bool findText(const QString &text, bool caseSensitive, bool backwards);

    // The print dialog, the page shown chosen, all pages or a range on offer. False when
    // cancelled; `error` says why when printing failed.
    bool print(QWidget *parent, QString *error);

    QPdfView *view() const { return m_view; }
    QPdfDocument *document() const { return m_document; }

signals:
    // The page shown changed (by the program, the user's scrolling or a search).
    void pageChange();

private:
    const QString &pageText(int page);
    void showMatch(int page, int at, int length);
    QSizeF shownPageSize() const;
    void keepPage(int page);

    QPdfDocument *m_document = nullptr;
    QPdfView *m_view = nullptr;
    QString m_fileName;
    QHash<int, QString> m_pageTexts; // read on first search, kept while the document is loaded
    int m_matchPage = -1;            // the last match, 0-based page and character position
    int m_matchAt = -1;
    int m_lastPage = -1;
};
