// The "Drive cleanup" dialog: the picture files no longer used, each with a check mark, and a
// preview of the one selected. OK deletes the checked files.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TImageScrollBox;

// What the dialog needs of the main window.
struct CleanupFormHost {
    std::function<QString(const QString &section, const QString &key, const QString &defaultText)> translate;
    std::function<void(const QString &text)> showNotice; // the message box with its OK
    int Scale1 = 1; // the screen factor
    int Scale2 = 1;
};

class TCleanup_Form : public QDialog
{
    Q_OBJECT
public:
    TCleanup_Form(CleanupFormHost host, QWidget *parent = nullptr);
    ~TCleanup_Form() override;

    // The files in queue order, all checked, the first selected and shown.
    void setFiles(const QStringList &files);
    QStringList checkedFiles() const;
    // Shows the dialog modally (or runs the test script in its place); true for OK.
    bool execute();

    void FormCreate();
    void RzCheckList1Click();
    // Loads the selected file into the preview unless it is already the one shown.
    void ShowImage();

    QLabel *Label1 = nullptr;
    QListWidget *RzCheckList1 = nullptr;
    QWidget *Panel2 = nullptr;
    TImageScrollBox *ImageScrollBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // Cancel
    QPushButton *BitBtn2 = nullptr; // OK
    QString CurrImage;
    int loads = 0; // pictures read for the preview

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    CleanupFormHost m_host;
};

// Answers the clean-up dialog in tests: while one exists, execute() hands the filled dialog to
// it instead of showing it, and returns its answer.
class CleanupFormScript
{
public:
    explicit CleanupFormScript(std::function<bool(TCleanup_Form &)> answer);
    ~CleanupFormScript();
    CleanupFormScript(const CleanupFormScript &) = delete;
    CleanupFormScript &operator=(const CleanupFormScript &) = delete;

    static CleanupFormScript *active();
    int shown = 0;        // dialogs answered
    QStringList offered;  // the files of the last one

private:
    friend class TCleanup_Form;
    std::function<bool(TCleanup_Form &)> m_answer;
    CleanupFormScript *m_previous = nullptr;
};
