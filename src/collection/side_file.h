// The side file "Orrindel.SSD": the series that have two pictures, with the pictures' full
// paths, for programs outside this one. Rewritten at every save; never read by the program.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class MainData;
class SeriesNode;

struct TDefs {
    QString Caption;        // series name
    QString Image1FileName; // full path of the first picture
    QString Image2FileName; // full path of the second picture
    qint32 CoinNumber = 0;  // series number
};

// An owning list of TDefs copies that tells OnChange after every change.
class TDefsList
{
public:
    TDefsList() = default;
    virtual ~TDefsList() = default;

    std::function<void(TDefsList *sender)> OnChange;

    virtual void Assign(const TDefsList &source);
    virtual void Changed();
    virtual void Add(const TDefs &item);
    virtual void AddPoints(const TDefsList &other);
    virtual void Clear();
    virtual void Delete(int index);
    virtual void Exchange(int index1, int index2);
    virtual void Insert(int index, const TDefs &item);
    virtual void Move(int from, int to);

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    TDefs CopyItem(int index) const { return m_items.at(index); }

    // The records back to back: name, two paths, series number.
    QByteArray bytes() const;
    // Replaces the file through a temporary one. False with a reason.
    bool SaveToFile(const QString &fileName, QString *error) const;

private:
    QList<TDefs> m_items;
};

// Adds `node` and every node below it, depth first, that has two existing pictures other
// than the map.
void gatherSideFileSeries(const SeriesNode *node, TDefsList &list);

// The side file's full path in our stand-in for the Windows folder.
QString sideFileName();
// Writes the side file for the series tree of `data`. False with a reason.
bool WriteSideFile(const MainData &data, QString *error);
