// Small PDFs for the eBook tests: one line of text per page.
#pragma once

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

// Draws each string of pageTexts as one line on its own A5 page of a new PDF at path, opening a
// new page before every text after the first, and returns false if painting cannot begin, else
// whether ending it succeeded.
inline bool writeTextPdf(const QString &path, const QStringList &pageTexts)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    for (int i = 0; i < pageTexts.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(40, 80), pageTexts.at(i));
    }
    return painter.end();
}
