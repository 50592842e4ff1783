// What the converter windows' tests share: the main window over an empty collection in the year
// 2024, and the series years a dates page lists.
#pragma once

#include "collection/main_data.h"
#include "frame/main_form.h"
#include "test_window.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class ConverterWindowFixture : public QObject
{
protected:
    bool openMainWindow()
    {
        m_program = std::make_unique<QTemporaryDir>();
        if (!m_program->isValid())
            return false;
        m_main = openTestWindow(*m_program, [](MainData &data) {
            data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        });
        m_main->data().CurrYear = 2024;
        m_main->data().CurrPriceList.clear();
        m_main->show();
        return true;
    }

    void closeMainWindow()
    {
        m_main.reset();
        m_program.reset();
        m_prices.clear();
    }

    // The selected series' price entries, one a year.
    void seriesYears(const QList<int> &years)
    {
        m_prices.clear();
        m_main->data().CurrPriceList.clear();
        for (int year : years) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->Year = year;
            m_main->data().CurrPriceList.append(entry.get());
            m_prices.push_back(std::move(entry));
        }
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<TMainForm> m_main;
    std::vector<std::unique_ptr<tPriceInfo>> m_prices;
};
