// The coin tracking menu's commands on the tracked coins of the selected series and its
// sub-series (track all, untrack all, into the report bin, onto the clipboard), and the find of
// the next tracked coin round the whole tree.
#include "frame/main_form.h"

#include "catalogue/coin_tracking.h"
#include "catalogue/find.h"
#include "frame/epic_message_seam.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace {

Translator trackingTranslator(const TMainForm &form)
{
    return [&form](const QString &section, const QString &key, const QString &english) {
        return form.Translate(section, key, english);
    };
}

} // namespace

void TMainForm::setUpTrackingCommands()
{
    MA_TrackAll->setData(int(TrackCommand::TrackAll));
    MA_UntrackAll->setData(int(TrackCommand::UntrackAll));
    MA_TrackToBin->setData(int(TrackCommand::ToBin));
    MA_TrackToClip->setData(int(TrackCommand::ToClipboard));
    for (QAction *action : {MA_TrackAll, MA_UntrackAll, MA_TrackToBin, MA_TrackToClip})
        connect(action, &QAction::triggered, this, &TMainForm::MA_TrackAllExecute);
    connect(MA_FindTracked, &QAction::triggered, this, &TMainForm::MA_FindTrackedExecute);
}

void TMainForm::MA_TrackAllExecute()
{
    if (const auto *action = qobject_cast<const QAction *>(sender()))
        TrackCoins(action->data().toInt());
}

void TMainForm::TrackCoins(int Tag)
{
    SeriesNode *node = selectedSeries();
    if (!node)
        return;
    const Translator tr = trackingTranslator(*this);
    const auto notice = [this](const QString &text) {
        ShowEpicMessage(text, Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                        QString(), false, false, 0);
    };
    const auto asked = [this](const QString &question) {
        return ShowEpicMessage(question, Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                               Translate(QStringLiteral("Quote"), QStringLiteral("No"), QStringLiteral("No")), QString(),
                               false, false, 0) == EpicButton1;
    };

    if (Tag == TrackCommand::ToClipboard) {
        // A long list is gathered and written in turns, the status bar showing how far it has
        // come; stopped with Escape, the clipboard keeps what it held.
        TrackedListWriter writer(m_data, *node);
        if (!runOverRecordsInTurns([&writer](const QDeadlineTimer &deadline) { return writer.writeUntil(deadline); },
                                   [&writer] { return writer.percentDone(); },
                                   Translate(QStringLiteral("Quote"), QStringLiteral("Copying"), QStringLiteral("Copying"))))
            return;
        if (writer.count() == 0) {
            notice(trackNothingNotice(Tag, tr));
            return;
        }
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(writer.takeText());
        notice(trackToClipboardNotice(writer.count(), tr));
        return;
    }

    switch (Tag) {
    case TrackCommand::TrackAll:
    case TrackCommand::UntrackAll: {
        const TrackWalk counted = WalkTrackedCoins(m_data, *node, false, false, false, false);
        const bool track = Tag == TrackCommand::TrackAll;
        if ((track ? counted.U : counted.T) == 0) {
            notice(trackNothingNotice(Tag, tr));
            return;
        }
        if (!asked(track ? trackAllQuestion(counted.T, counted.U, tr) : untrackAllQuestion(counted.T, tr)))
            return;
        WalkTrackedCoins(m_data, *node, true, track, false, false);
        m_data.DataModified = true;
        SetMainCaption();
        tracksChanged();
        return;
    }
    case TrackCommand::ToBin: {
        // The coins are read in turns, the status bar showing how far it has come, and go into
        // the bin in one step at the end; stopped with Escape, the bin stays as it was.
        TrackedBinPlanner planner(m_data, *node);
        if (!runOverRecordsInTurns([&planner](const QDeadlineTimer &deadline) { return planner.planUntil(deadline); },
                                   [&planner] { return planner.percentDone(); },
                                   Translate(QStringLiteral("Tracking"), QStringLiteral("Action 1"),
                                             QStringLiteral("Place tracked coins in report bin"))))
            return;
        const TrackWalk placed = planner.apply(m_data);
        // Every tracked coin is either put in or counted as there already: none of either
        // means none is tracked.
        if (placed.T + placed.U == 0) {
            notice(trackNothingNotice(Tag, tr));
            return;
        }
        updateBinDisplay();
        notice(trackToBinNotice(placed.T, placed.U, tr));
        return;
    }
    default:
        return;
    }
}

void TMainForm::MA_FindTrackedExecute()
{
    const SearchInProgressGuard running(SearchTextInProgress);
    if (running.refused())
        return;
    const tCoinInfo *shown = m_data.CurrCoinList.isEmpty() ? nullptr : currentCoin();
    const FoundTrackedCoin found = findNextTrackedCoin(m_data, selectedSeries(), shown);
    if (!found.coin) {
        ShowEpicMessage(noTrackedCoinsNotice(trackingTranslator(*this)),
                        Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                        QString(), false, false, 0);
        return;
    }
    showFoundCoin(found.node, found.coin);
}
