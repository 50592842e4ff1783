// The import dialog: reads an import file's lines in short turns of the event loop, listing each
// coin read and each line rejected with its reason, and hands the coins to the collection on OK.
// Cancel, at any time, discards everything read. Its texts are fixed English.
#pragma once

#include "catalogue/coin_import.h"
#include "collection/records.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class CoinImportReader;
class MainData;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TImportForm : public QDialog
{
    Q_OBJECT
public:
    struct Options {
        bool ReuseItems = false;
        bool Autobin = false;
        qint32 today = 0; // the day number a missing date field takes
    };
    // Runs once the coins are in the collection, before the dialog closes: the window's steps.
    using AcceptedSteps = std::function<void(const ImportAcceptance &)>;

    // `text` is the import file's decoded content; `factor` scales the designed sizes.
    TImportForm(MainData &data, QString text, const Options &options, double factor, AcceptedSteps accepted,
                QWidget *owner = nullptr);
    ~TImportForm() override;

    QString QVIfilename;
    std::vector<std::unique_ptr<tCoinInfo>> ImportList; // owned here until accepted
    bool CloseNow = false;

    QLabel *Label1 = nullptr;   // "Importing " and the path
    QPlainTextEdit *Memo1 = nullptr; // the coins read
    QPlainTextEdit *Memo2 = nullptr; // the lines rejected
    QLabel *Label2 = nullptr;   // coins imported
    QLabel *Label3 = nullptr;   // coins rejected
    QPushButton *BitBtn1 = nullptr; // Cancel
    QPushButton *BitBtn2 = nullptr; // OK

    // The file's label: "Importing " and the path as shortened for Label1 (the blank the
    // shortened path starts with is the one after "Importing"); the window's caption says the
    // same.
    void setFileLabel(const QString &shortenedPath);
    // The room Label1 leaves for the path after "Importing ".
    int pathRoom() const;

    // Paints the dialog, then starts the reading.
    void FormActivate();
    void OpenImport();
    void BitBtn1Click();
    void BitBtn2Click();
    // True from the first line read until the last or Cancel.
    bool reading() const;

    // At most this many characters of a line's text are listed; a hostile line may be megabytes.
    static constexpr int kShownLineLength = 1000;
    // How long one turn of reading may take before the dialog runs its events again.
    static constexpr int kTurnMilliseconds = 10;

public slots:
    void reject() override; // Escape and the window's close box are Cancel

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readTurn();
    void finishReading();

    MainData &m_data;
    QString m_text;
    Options m_options;
    AcceptedSteps m_accepted;
    std::unique_ptr<CoinImportReader> m_reader;
    QTimer *m_turns = nullptr;
    bool m_activated = false;
};
