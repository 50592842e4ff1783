// Numbers for series the user makes: 5,000,000 and up, drawn at random so that collections made
// apart rarely give two series one number, and never one that a series of the tree holds.
#pragma once

#include <QtGlobal>

#include <functional>
#include <random>

class SeriesTree;

constexpr qint32 kFirstNewSeriesNumber = 5000000;
constexpr qint32 kNewSeriesNumberRange = 50000000; // draws run from 0 to one below this

// The program's generator of new series numbers, seeded once when it is made. Tests replace the
// draws with their own.
class SeriesNumberGenerator
{
public:
    // A draw from 0 to bound - 1.
    using Draw = std::function<qint32(qint32 bound)>;

    SeriesNumberGenerator();
    void setDraw(Draw draw) { m_draw = std::move(draw); }
    qint32 draw(qint32 bound);

private:
    std::mt19937 m_engine;
    Draw m_draw;
};

// 5,000,000 plus a draw below 50,000,000, drawn again while a series of the tree holds it: a
// number held twice would show the coins of one series in both and attach them to the first
// after a reload.
qint32 NewSeriesNumber(const SeriesTree &tree, SeriesNumberGenerator &generator);
