// The preview viewer: shows the report's pages drawn with QPainter at the chosen zoom, crisp
// at any screen density, and pages through them; each page is made when it is shown.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>

#include <memory>

class ReportRun;

class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { WholePage, PageWidth, Percent100, Percentage };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // A report laid out; its pages are made as they are shown.
    void setReport(std::shared_ptr<ReportRun> report);
    void clear();
    int pageCount() const;

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percent); // also makes the setting Percentage
    int zoomPercentage() const { return m_zoomPercent; }
    // The zoom in effect, in percent of the page's real size.
    int calculatedZoom() const;

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pageNumber); // 1-based, held within the pages
    int AbsolutePageNo() const { return m_page + 1; }

    QString status() const { return m_status; }
    void setStatus(const QString &status);

    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor &color);

    // Asks a printing report to stop after its current page.
    void Cancel();

signals:
    void pageChanged();
    void statusChanged();
    void clicked();
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<ReportRun> m_report;
    ZoomSetting m_zoomSetting = ZoomSetting::Percent100;
    int m_zoomPercent = 100;
    int m_page = 0;
    QString m_status;
    QColor m_pageColor;

    double pixelsPerMm() const;
    QSize pageSizePixels() const;
    void updateScrollBars();
    void showPage(int index);
};
