#include "platform/widgets/file_dialog_seam.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {
FileDialogScript *g_active = nullptr;

// "Name|*.A|Other|*.B" becomes Qt's "Name (*.A);;Other (*.B)". The patterns also match
// names typed in lower case, as they did where file names ignore case.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList upper = patterns;
        for (const QString &p : upper) {
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}
// Room, in average characters of the dialog's type, for the places list and the name, size,
// type and date columns of the file list, and in lines for the list's height.
constexpr int kColumnsCharacters = 118;
constexpr int kListLines = 24;
constexpr qreal kMostOfTheScreen = 0.9;

// The dialog's type follows the program's, so its size is measured in that type: wide enough
// for every column of the file list, never beyond the screen.
void fitToColumns(QFileDialog &dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    const QFontMetrics metrics(dialog.font());
    QSize size(metrics.averageCharWidth() * kColumnsCharacters, metrics.height() * kListLines);
    size = size.expandedTo(dialog.sizeHint());
    if (const QScreen *screen = dialog.screen()) {
        const QSize room = screen->availableGeometry().size() * kMostOfTheScreen;
        size = size.boundedTo(room);
    }
    dialog.resize(size);
    // Size, type and date get the room of their longest texts; the name takes what is left.
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *columns = files->header();
        const int padding = 2 * metrics.averageCharWidth();
        const QString longestDate = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)),
                                                       QLocale::ShortFormat);
        columns->setStretchLastSection(false);
        columns->setMinimumSectionSize(metrics.averageCharWidth() * 4);
        columns->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("999.9 KiB")) + padding);
        columns->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("QVD File")) + 3 * padding);
        columns->resizeSection(3, metrics.horizontalAdvance(longestDate) + padding);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

} // namespace

FileDialogScript::FileDialogScript()
    : m_previous(g_active)
{
    g_active = this;
}

FileDialogScript::~FileDialogScript()
{
    g_active = m_previous;
}

FileDialogScript *FileDialogScript::active()
{
    return g_active;
}

QString FileDialogScript::reply(const FileDialogRequest &request)
{
    m_lastFilter = m_filters.value(m_asked.size(), request.filterIndex);
    m_asked.append(request);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

bool askForFile(QWidget *parent, const FileDialogRequest &request, QString &chosen, int *chosenFilter)
{
    if (FileDialogScript *script = FileDialogScript::active()) {
        const QString answer = script->reply(request);
        if (answer.isEmpty())
            return false;
        chosen = answer;
        if (chosenFilter)
            *chosenFilter = script->lastFilter();
        return true;
    }

    QFileDialog dialog(parent, request.title, request.initialFolder, qtFilter(request.filter));
    // The program's own dialog, so that it takes the program's type and the screen factor.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save commands write through a temporary file; they ask no overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    const QStringList filters = dialog.nameFilters();
    if (request.filterIndex > 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    fitToColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles().constFirst();
    if (chosenFilter)
        *chosenFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
