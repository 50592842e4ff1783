// The report bin's list: coins in the user's order, not owned (CoinList owns them), each at most
// once, with a membership set beside the list so "is this coin in the bin" costs no search.
// Whoever shows the list hears of every change before and after it is made.
#pragma once

#include <QList>
#include <QSet>

#include <functional>

struct tCoinInfo;

class ReportBinList;

// A long append made ready beforehand, a part at a time, so that the change of the bin itself is
// short: the coins to go in and the membership the bin will have with them. Nothing of the bin
// changes until ReportBinList::append takes it.
class ReportBinAppend
{
public:
    explicit ReportBinAppend(const ReportBinList &bin);
    // Plans the coin at the end; false (nothing planned) when it is in the bin or planned already.
    bool add(tCoinInfo *coin);

private:
    friend class ReportBinList;
    quint64 m_version = 0; // the bin's changes when the plan began
    QList<tCoinInfo *> m_coins;
    QSet<const tCoinInfo *> m_members;
};

class ReportBinList
{
public:
    using const_iterator = QList<tCoinInfo *>::const_iterator;

    qsizetype size() const { return m_coins.size(); }
    qsizetype count() const { return m_coins.size(); }
    bool isEmpty() const { return m_coins.isEmpty(); }
    tCoinInfo *at(qsizetype row) const { return m_coins.at(row); }
    tCoinInfo *value(qsizetype row) const { return m_coins.value(row); }
    const_iterator begin() const { return m_coins.cbegin(); }
    const_iterator end() const { return m_coins.cend(); }
    const QList<tCoinInfo *> &coins() const { return m_coins; }
    bool contains(const tCoinInfo *coin) const { return m_members.contains(coin); }
    // The coin's row, searched from the end; -1 when it is not in the bin.
    qsizetype lastIndexOf(const tCoinInfo *coin) const;

    // The changes; each keeps the membership set in step and tells the listener.
    // Appends a coin not yet in the bin; false (nothing changes) when it is there already.
    bool append(tCoinInfo *coin);
    // Appends, in their order, those of `coins` not yet in the bin, as one change; returns how
    // many went in.
    qsizetype appendAll(const QList<tCoinInfo *> &coins);
    // The planned coins appended as one change; returns how many went in. A plan made before
    // another change of the bin is appended as appendAll would, its membership made again.
    qsizetype append(ReportBinAppend &&planned);
    // Takes the coins for which `leaves` holds out, the others closing up; returns how many left.
    qsizetype removeIf(const std::function<bool(const tCoinInfo *)> &leaves);
    bool remove(const tCoinInfo *coin);
    // Rows first to last (clipped to the list) taken out.
    void removeRows(qsizetype first, qsizetype last);
    // The coin at `from` moves to `to`, the others closing up. Both rows must be in the list.
    void move(qsizetype from, qsizetype to);
    void clear();

    // The one listener (the bin grid's model): told before and after each change.
    struct Listener {
        std::function<void()> aboutToChange;
        std::function<void()> changed;
    };
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    friend class ReportBinAppend;
    class Change;

    QList<tCoinInfo *> m_coins;
    QSet<const tCoinInfo *> m_members;
    Listener m_listener;
    quint64 m_version = 0; // counts the changes
};
