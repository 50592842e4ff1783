// The bank-note title tool: the national banks of the shipped bank list with their charter,
// state, county, city and the full title printed on their notes, put into the stored order of
// a column by a click on its title. All its texts are fixed English, and it is drawn at its
// designed size whatever the screen factor.
#pragma once

#include "tools/bank_list.h"
#include "tools/ui/converter_window.h"

#include <QFont>

#include <functional>

class BankGridModel;
class QTableView;

// Shows a notice in the program's message box with one "OK" button.
using BankNotice = std::function<void(const QString &text)>;

class TNBNForm : public TConverterWindow
{
    Q_OBJECT
public:
    // The window as designed: the grid fills it.
    static constexpr int kClientWidth = 760;
    static constexpr int kClientHeight = 460;

    TNBNForm(const ConverterHost &host, BankNotice notice, QWidget *owner);
    ~TNBNForm() override;

    QTableView *DrawGrid1 = nullptr;
    BankList NBNlist;

    // The grid's rows: the title row and one per bank.
    int RowCount() const;
    BankGridModel *model() const { return m_model; }

    void DrawGrid1DrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect, bool selected) const;
    // A press on a column's title: the banks take that column's stored order.
    void DrawGrid1MouseDown(int column);
    void SortBanks(int column);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createWidgets();
    void FormCreate();
    void FormClose();
    void LoadBankList();
    // The grid's width inside its frame, less the scroll bar when the rows need one.
    int gridClientWidth() const;

    BankNotice m_notice;
    BankGridModel *m_model = nullptr;
    // Made once: every cell drawn uses one of them.
    QFont m_titleFont;
    QFont m_bankFont;
};
