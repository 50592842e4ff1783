/*
 * Builds and writes the side file. gatherSideFileSeries walks a subtree in pre-order and keeps
 * each series whose two picture paths resolve to existing files other than the map picture;
 * WriteSideFile gathers only the subtree of the first top-level node. TDefsList holds copies of
 * the records and calls OnChange after every edit, and bytes() writes them in list order through
 * TFileStreamEx for SaveToFile.
 */
#include "collection/side_file.h"

#include "collection/collection_file.h"
#include "collection/main_data.h"
#include "collection/plain_stream.h"

#include "collection/series_tree.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

const QString kSideFileName = QStringLiteral("Orrindel.SSD");

// The map picture is shared by many series and means "no picture of its own".
bool isMap(const QString &path)
{
    // The name after the last slash of either kind, so "C:\Pics\map.jpg" and "pics/MAP.JPG" both
    // count as the map.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1).compare(QLatin1String("MAP.JPG"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TDefsList::Assign(const TDefsList &source)
{
    // Without this guard, clearing the list would also empty the source it copies from.
    if (&source == this)
        return;
    m_items.clear();
    for (const TDefs &item : source.m_items)
        m_items.append(item);
    // One OnChange for the whole copy, not one per item.
    Changed();
}

void TDefsList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TDefsList::Add(const TDefs &item)
{
    // Goes through Insert, so appending raises exactly one OnChange.
    Insert(ItemCount(), item);
}

void TDefsList::AddPoints(const TDefsList &other)
{
    const QList<TDefs> items = other.m_items; // `other` may be this list
    // Each Add raises OnChange, and one more follows after the loop.
    for (const TDefs &item : items)
        Add(item);
    Changed();
}

void TDefsList::Clear()
{
    m_items.clear();
    Changed();
}

void TDefsList::Delete(int index)
{
    // `index` must name an existing item, as for the QList calls of Exchange and Move.
    m_items.removeAt(index);
    Changed();
}

void TDefsList::Exchange(int index1, int index2)
{
    m_items.swapItemsAt(index1, index2);
    Changed();
}

void TDefsList::Insert(int index, const TDefs &item)
{
    m_items.insert(index, item);
    Changed();
}

void TDefsList::Move(int from, int to)
{
    m_items.move(from, to);
    Changed();
}

QByteArray TDefsList::bytes() const
{
    QByteArray out;
    TFileStreamEx stream(&out);
    for (const TDefs &item : m_items) {
        stream.writeString(item.Caption);
        stream.writeString(item.Image1FileName);
        stream.writeString(item.Image2FileName);
        stream.writeInteger(item.CoinNumber);
    }
    return out;
}

bool TDefsList::SaveToFile(const QString &fileName, QString *error) const
{
    return writeFileSafely(fileName, bytes(), error);
}

void gatherSideFileSeries(const SeriesNode *node, TDefsList &list)
{
    // Iterative pre-order: a deep tree from a damaged file must not exhaust the stack.
    std::vector<const SeriesNode *> stack{node};
    while (!stack.empty()) {
        const SeriesNode *current = stack.back();
        stack.pop_back();
        // Paths are trimmed and resolved before the checks; both must be non-empty, name regular
        // files, and neither be the map, and the record keeps the resolved paths.
        const QString first = fullpath(current->info.Obverse.trimmed());
        const QString second = fullpath(current->info.Reverse.trimmed());
        if (!first.isEmpty() && !second.isEmpty() && QFileInfo(first).isFile() && QFileInfo(second).isFile()
            && !isMap(first) && !isMap(second))
            list.Add({current->text, first, second, current->info.CoinType});
        // Pushed last first, so children come out in their row order.
        for (int i = current->childCount() - 1; i >= 0; --i)
            stack.push_back(current->child(i));
    }
}

QString sideFileName()
{
    return WindowsFolder() + kSideFileName;
}

bool WriteSideFile(const MainData &data, QString *error)
{
    TDefsList list;
    // An empty tree gathers nothing, and the file is still written, with no records.
    if (const SeriesNode *first = data.Tree.firstNode())
        gatherSideFileSeries(first, list);
    return list.SaveToFile(sideFileName(), error);
}
