// The user-field designer: the collection's fields as working copies, edited, added, removed and
// reordered; OK remaps every coin's values and replaces the field list, Cancel changes nothing.
#pragma once

#include "catalogue/user_fields.h"

#include <QDialog>
#include <QListWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class MainData;

// The field list: its own items move by dragging, a drop below the last item going last.
class UDFFieldList : public QListWidget
{
    Q_OBJECT
public:
    explicit UDFFieldList(QWidget *parent = nullptr);

signals:
    void itemDropped(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TUDFform : public QDialog
{
    Q_OBJECT
public:
    using TranslateText = std::function<QString(const char *section, const char *key, const char *english)>;
    // `factor` scales the designed sizes.
    TUDFform(MainData &data, const TranslateText &translate, double factor, QWidget *owner = nullptr);

    UDFFieldList *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QSpinBox *LengthEdit = nullptr; // with its up-down
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *LabelLabel = nullptr;
    QLabel *LengthLabel = nullptr;
    QLabel *OptionsLabel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QPushButton *AddCoinBtn = nullptr;
    QPushButton *DeleteCoinBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *CancelBtn = nullptr;

    const UserFieldDesigner &designer() const { return m_designer; }

    void ListBox1Click();
    void ListBox2Click();
    void AddCoinBtnClick();
    void DeleteCoinBtnClick();
    void Edit1Exit();
    void Memo1Exit();
    void Edit2Exit();
    void CheckBox1Click();
    void BitBtn1Click();
    void CancelBtnClick();

protected:
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(double factor);
    void applyTexts(const TranslateText &translate);
    QString typeName(qint32 type) const;
    void fillFieldList(int select);
    // The editors' values into the field they show, as leaving them would.
    void commitEditors();

    MainData &m_data;
    UserFieldDesigner m_designer;
    QStringList m_typeNames;
    int m_shown = -1; // the field the editors show
};
