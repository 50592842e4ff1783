// The information tab of the series page: the series text, read with its tags expanded or
// edited as stored, its font, and the collection's themes box.
#include "frame/main_form.h"

#include "catalogue/ui/series_font_dialog.h"
#include "catalogue/ui/series_text_box.h"
#include "catalogue/ui/themes_box.h"
#include "frame/event_hook.h"
#include "frame/frame_pictures.h"
#include "platform/rich_text.h"
#include "platform/text/rich_text_document.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A pencil: the box is edited while the button is down.
QIcon pencilIcon()
{
    // The pencil is drawn on a transparent 32×32 pixmap around its centre, rotated 45 degrees: the
    // body, a band at the top end, and a triangular tip below.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(16, 16);
    painter.rotate(45);
    painter.setPen(QPen(QColor(70, 70, 70), 1.5));
    painter.setBrush(QColor(240, 190, 60));
    painter.drawRect(QRectF(-4, -13, 8, 19));
    painter.setBrush(QColor(230, 150, 150));
    painter.drawRect(QRectF(-4, -15, 8, 3));
    painter.setBrush(QColor(245, 220, 180));
    QPolygonF tip;
    tip << QPointF(-4, 6) << QPointF(4, 6) << QPointF(0, 14);
    painter.drawPolygon(tip);
    return QIcon(pixmap);
}

} // namespace

void TMainForm::createSeriesTextControls(QBoxLayout *info)
{
    SeriesInfoPin = new QToolButton(InfoSheet);
    SeriesInfoPin->setObjectName(QStringLiteral("SeriesInfoPin"));
    // While checked, the text box can be edited; while unchecked, it is read-only.
    SeriesInfoPin->setCheckable(true);
    SeriesInfoPin->setAutoRaise(true);
    SeriesInfoPin->setIcon(pencilIcon());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(SeriesInfoPin);
    // Inserting at index 0 puts the pin's row above the text box, with the stretch pushing the pin
    // to the right.
    info->insertLayout(0, row);
    connect(SeriesInfoPin, &QToolButton::clicked, this, &TMainForm::SeriesInfoPinClick);
    // textChanged fires for loaded text as well as typed text; RichEdit1Change uses m_bioEdited to
    // tell them apart.
    connect(RichEdit1, &QTextEdit::textChanged, this, &TMainForm::RichEdit1Change);
    // Only the user's changes count: a highlighter repainting words changes no text.
    connect(RichEdit1->document(), &QTextDocument::undoCommandAdded, this, [this] { m_bioEdited = true; });

    // The themes box reaches the form only through these callbacks: reading and showing the
    // selection, marking the data modified, closing the enlarged picture, translating, and the
    // find icon.
    ThemesBox::Hooks hooks;
    hooks.selectedSeries = [this] { return selectedSeries(); };
    hooks.modified = [this] {
        m_data.DataModified = true;
        SetMainCaption();
    };
    hooks.showSeries = [this](SeriesNode *node) { selectTreeNode(node); };
    hooks.closeEnlargedPicture = [this] { BigImageDown(); };
    hooks.translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    hooks.findIcon = mainPicture(Picture::Find);
    themesBox = new ThemesBox(m_data, std::move(hooks), InfoSheet);
    info->addWidget(themesBox);
    // Each resize of the information tab lets the themes box fit its height to the room left.
    onResize(InfoSheet, [this] { themesBox->fitHeight(); });
    language().addClient(themesBox, [this] {
        themesBox->applyTexts();
        SeriesInfoPin->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Info pin"),
                                            QStringLiteral("Edit the text of the selected series")));
    });
    // The tooltip is also set here, so it has its text before any language change.
    SeriesInfoPin->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Info pin"),
                                        QStringLiteral("Edit the text of the selected series")));
}

void TMainForm::BuildThemePanel()
{
    themesBox->BuildThemePanel();
}

void TMainForm::RefreshThemeChecks()
{
    themesBox->RefreshThemeChecks();
}

void TMainForm::refreshThemeChecks(SeriesNode *)
{
    RefreshThemeChecks();
}

void TMainForm::showSeriesText(SeriesNode *node)
{
    // The flag is cleared before loading, so the text starts as unedited; the read-only state
    // decides whether its tags are shown expanded or as stored.
    m_bioEdited = false;
    LoadBioText(*RichEdit1, node ? node->info.Bio : QString(), RichEdit1->isReadOnly());
}

void TMainForm::SeriesInfoPinClick()
{
    // A pressed pin makes the box editable, and the text is reloaded so it switches between its
    // expanded and stored forms.
    RichEdit1->setReadOnly(!SeriesInfoPin->isChecked());
    showSeriesText(selectedSeries());
}

void TMainForm::RichEdit1Change()
{
    // Ignored while reading, and until an undo command records a user edit.
    if (RichEdit1->isReadOnly() || !m_bioEdited)
        return;
    SeriesNode *node = selectedSeries();
    if (!node)
        return;
    const QString stored = writeRichText(richDocumentOf(*RichEdit1->document()));
    // The serialised text is compared with the stored text, so an edit that restores the same text
    // leaves the data unmodified.
    if (stored == node->info.Bio)
        return;
    node->info.Bio = stored;
    m_data.DataModified = true;
    SetMainCaption();
}

void TMainForm::Font1Click()
{
    // Fonts can only be chosen while the text is being edited.
    if (RichEdit1->isReadOnly())
        return;
    const QTextCharFormat current = RichEdit1->currentCharFormat();
    QFont shown = RichEdit1->document()->defaultFont();
    // Properties the current format leaves unset are filled in from the document's default font,
    // so the dialog opens on the font actually shown.
    shown = current.font().resolve(shown);
    SeriesFontDialog dialog(current, shown,
                            [this](const QString &section, const QString &key, const QString &english) {
                                return Translate(section, key, english);
                            },
                            this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    // The chosen format is merged into the selected text, and then into the current format, so
    // text typed next also uses it.
    cursor.mergeCharFormat(dialog.chosenFormat());
    RichEdit1->mergeCurrentCharFormat(dialog.chosenFormat());
    // The change handler stores the text (it follows every change of the box).
}
