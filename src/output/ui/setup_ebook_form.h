// The eBook setup dialog for one series: its page in every book of the library, and the book
// whose indexed series the tree marks.
#pragma once

#include <QDialog>
#include <QList>

class MainData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class SeriesNode;

class TSetupEbook_Form : public QDialog
{
    Q_OBJECT
public:
    TSetupEbook_Form(MainData &data, const SeriesNode &series, int Scale1, int Scale2, QWidget *parent = nullptr);

    // The books whose index the OK step changed (numbers from 1).
    const QList<qint32> &changedBooks() const { return m_changed; }
    qint32 HoldIndicateEBook = 0; // IndicateEBook as the dialog opened
    qint32 SeriesNumber = 0;

    // One block per book.
    struct Block {
        QLabel *name = nullptr;
        QLabel *status = nullptr;
        QCheckBox *indicate = nullptr;
        QLineEdit *page = nullptr;
    };
    const QList<Block> &blocks() const { return m_blocks; }
    QLabel *SeriesLabel = nullptr;
    QScrollArea *ScrollBox1 = nullptr;

    // The OK button's step: the changed pages into the books, the scroll position kept.
    void OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void indicateClicked(int book, bool checked);
    int scaled(int designed) const;

    MainData &m_data;
    int m_scale1 = 1;
    int m_scale2 = 1;
    QList<Block> m_blocks;
    QList<qint32> OrgList; // the page shown per book at opening, 0 for none
    QList<qint32> m_changed;
};
