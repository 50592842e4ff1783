#include "catalogue/ui/varieties_page.h"

#include "catalogue/varieties.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/image/picture.h"
#include "platform/widgets/file_dialog_seam.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 4;
constexpr int kMemoGap = 8; // between the description and what is below it
constexpr int kPanelWidth = 250;
} // namespace

VarietiesPage::VarietiesPage(VarietiesPageHost host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("VarietiesPage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    VarietyListPanel = new QWidget(this);
    VarietyListPanel->setObjectName(QStringLiteral("VarietyListPanel"));
    row->addWidget(VarietyListPanel, 1);
    VarietyPanel = new QWidget(this);
    VarietyPanel->setObjectName(QStringLiteral("VarietyPanel"));
    VarietyPanel->setFixedWidth(kPanelWidth); // the window sets it for its screen factor
    row->addWidget(VarietyPanel);

    auto *listColumn = new QVBoxLayout(VarietyListPanel);
    listColumn->setContentsMargins(0, 0, 0, 0);
    VarietyList = new QListWidget(VarietyListPanel);
    VarietyList->setObjectName(QStringLiteral("VarietyList"));
    listColumn->addWidget(VarietyList);

    VarietyImagePanel = new QWidget(VarietyPanel);
    VarietyImagePanel->setObjectName(QStringLiteral("VarietyImagePanel"));
    auto *imageFill = new QVBoxLayout(VarietyImagePanel);
    imageFill->setContentsMargins(0, 0, 0, 0);
    GradeImage = new QLabel(VarietyImagePanel);
    GradeImage->setObjectName(QStringLiteral("GradeImage"));
    GradeImage->setScaledContents(true); // the picture is stretched over the panel
    GradeImage->setMinimumSize(1, 1);
    GradeImage->installEventFilter(this);
    imageFill->addWidget(GradeImage);

    VarietyMemo = new QTextEdit(VarietyPanel);
    VarietyMemo->setObjectName(QStringLiteral("VarietyMemo"));
    VarietyMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    BitBtn6 = new QPushButton(VarietyPanel);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn12 = new QPushButton(VarietyPanel);
    BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
    VarietyPanel->installEventFilter(this);

    connect(VarietyList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_programChange)
            VarietyListClick();
    });
    connect(VarietyList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { VarietyListHidingEditor(); });
    connect(VarietyMemo, &QTextEdit::textChanged, this, [this] {
        if (!m_programChange)
            VarietyListHidingEditor();
    });
    connect(BitBtn6, &QPushButton::clicked, this, &VarietiesPage::BitBtn6Click);
    connect(BitBtn12, &QPushButton::clicked, this, &VarietiesPage::BitBtn12Click);

    applyTexts();
    SetupVarieties(false);
    enableControls();
}

QString VarietiesPage::translate(const char *section, const char *key, const char *english) const
{
    if (!m_host.translate)
        return QString::fromUtf8(english);
    return m_host.translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
}

void VarietiesPage::applyTexts()
{
    BitBtn6->setText(translate("Form", "Add an image", "Add an image"));
    BitBtn12->setText(translate("Form", "Remove image", "Remove image"));
    layOutPanel();
}

QList<VarietyItem> VarietiesPage::items() const
{
    QList<VarietyItem> result;
    result.reserve(VarietyList->count());
    for (int i = 0; i < VarietyList->count(); ++i) {
        const QListWidgetItem *item = VarietyList->item(i);
        result.append({item->text(), item->data(IdRole).toInt()});
    }
    return result;
}

void VarietiesPage::fillList(const QList<VarietyItem> &items)
{
    const QScopedValueRollback<bool> program(m_programChange, true);
    VarietyList->clear();
    for (const VarietyItem &entry : items) {
        auto *item = new QListWidgetItem(entry.caption, VarietyList);
        item->setData(IdRole, entry.id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

void VarietiesPage::selectRow(int row)
{
    const QScopedValueRollback<bool> program(m_programChange, true);
    VarietyList->setCurrentRow(row);
    m_shownRow = row;
}

int VarietiesPage::rowOfId(qint32 id) const
{
    for (int i = 0; i < VarietyList->count(); ++i) {
        if (VarietyList->item(i)->data(IdRole).toInt() == id)
            return i;
    }
    return -1;
}

void VarietiesPage::setDescription(const QString &text)
{
    const QScopedValueRollback<bool> program(m_programChange, true);
    VarietyMemo->setPlainText(text);
}

void VarietiesPage::showPicture()
{
    if (VisibleJpeg.picture.isNull())
        GradeImage->clear();
    else
        GradeImage->setPixmap(QPixmap::fromImage(VisibleJpeg.picture));
}

void VarietiesPage::showEntry(const QList<VarietyEntry> &entries, qint32 id)
{
    // An id the file does not hold shows nothing; what is written later is the page's own.
    VisibleJpeg.clear();
    QString description;
    for (const VarietyEntry &entry : entries) {
        if (entry.id != id)
            continue;
        description = entry.description;
        VisibleJpeg.bytes = entry.jpeg;
        // Only the picture shown is decoded; bytes that do not decode are kept as they are.
        Picture picture;
        QString error;
        if (decodePicture(entry.jpeg, PictureFormat::Jpeg, picture, error))
            VisibleJpeg.picture = picture.image;
        break;
    }
    setDescription(description);
    showPicture();
}

void VarietiesPage::enableControls()
{
    const bool any = VarietyList->count() > 0;
    for (QWidget *control : {static_cast<QWidget *>(VarietyList), static_cast<QWidget *>(GradeImage),
                             static_cast<QWidget *>(VarietyMemo), static_cast<QWidget *>(BitBtn12)})
        control->setEnabled(any);
}

void VarietiesPage::LoadVarieties(qint32 seriesNumber)
{
    m_series = seriesNumber;
    setDescription(QString());
    const VarietiesLoad load = loadVarietiesFile(seriesNumber);
    if (!load.ok && m_host.showNotice)
        m_host.showNotice(load.error + QStringLiteral(" The list is left empty."));
    QList<VarietyItem> listed;
    for (const VarietyEntry &entry : load.entries)
        listed.append({entry.caption, entry.id});
    fillList(m_editing ? listed : sortedVarieties(listed));
    CurrentVariety = 0;
    CurrentVarietyModified = false;
    if (VarietyList->count() > 0) {
        selectRow(0);
        CurrentVariety = VarietyList->item(0)->data(IdRole).toInt();
        showEntry(load.entries, CurrentVariety);
    } else {
        m_shownRow = -1;
        VisibleJpeg.clear();
        showPicture();
    }
    CurrentVarietyModified = false;
    enableControls();
}

bool VarietiesPage::SaveVarieties()
{
    if (!m_series)
        return true;
    const VarietiesSave save = saveVarietiesFile(*m_series, items(), CurrentVariety, VarietyMemo->toPlainText(),
                                                 VisibleJpeg.bytes);
    if (!save.ok) {
        if (m_host.showNotice)
            m_host.showNotice(save.error);
        return false;
    }
    CurrentVarietyModified = false;
    return true;
}

void VarietiesPage::VarietyListClick()
{
    const int chosen = VarietyList->currentRow();
    if (CurrentVarietyModified && !SaveVarieties()) {
        // The change stays on screen, unwritten, rather than being replaced by another entry.
        selectRow(m_shownRow);
        return;
    }
    m_shownRow = chosen;
    if (VarietyList->count() == 0 || chosen < 0) {
        CurrentVariety = -1;
        VisibleJpeg.clear();
        showPicture();
        return;
    }
    CurrentVariety = VarietyList->item(chosen)->data(IdRole).toInt();
    const VarietiesLoad load = m_series ? loadVarietiesFile(*m_series) : VarietiesLoad();
    if (!load.ok && m_host.showNotice)
        m_host.showNotice(load.error);
    showEntry(load.entries, CurrentVariety);
    CurrentVarietyModified = false;
}

void VarietiesPage::SetupVarieties(bool editing)
{
    m_editing = editing;
    BitBtn6->setVisible(editing);
    BitBtn12->setVisible(editing);
    VarietyList->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::SelectedClicked
                                         : QAbstractItemView::NoEditTriggers);
    VarietyMemo->setReadOnly(!editing);
    // Viewing sorts the list; editing keeps the order it finds.
    const int row = VarietyList->currentRow();
    const qint32 selectedId = row >= 0 ? VarietyList->item(row)->data(IdRole).toInt() : 0;
    if (!editing) {
        fillList(sortedVarieties(items()));
        if (row >= 0)
            selectRow(rowOfId(selectedId));
    }
    layOutPanel();
}

bool VarietiesPage::LoadVarietyImage()
{
    FileDialogRequest request;
    request.title = translate("Form", "Load Image", "Load Image");
    request.filter = QStringLiteral("JPG Images (*.jpg)|*.JPG");
    request.initialFolder = Folders::programFolder();
    request.defaultSuffix = QStringLiteral("JPG");
    QString chosen;
    if (!askForFile(window(), request, chosen))
        return false;
    QByteArray bytes;
    QString error;
    Picture picture;
    if (!readWholeFile(chosen, bytes, &error, kMaxPictureFileSize)) {
        if (m_host.showNotice)
            m_host.showNotice(error);
        return false;
    }
    // A file that is not a picture changes nothing: the entry keeps the picture it has.
    if (!decodePicture(bytes, PictureFormat::Jpeg, picture, error)) {
        if (m_host.showNotice) {
            QString text = translate("Quote", "Not a JPEG", "The file <name> is not a JPEG picture.");
            m_host.showNotice(text.replace(QStringLiteral("<name>"), QFileInfo(chosen).fileName()));
        }
        return false;
    }
    VisibleJpeg.bytes = bytes;
    VisibleJpeg.picture = picture.image;
    showPicture();
    CurrentVarietyModified = true;
    return true;
}

void VarietiesPage::BitBtn6Click()
{
    if (CurrentVarietyModified && !SaveVarieties())
        return;
    const qint32 id = nextVarietyId(items());
    if (!LoadVarietyImage())
        return;
    {
        const QScopedValueRollback<bool> program(m_programChange, true);
        auto *item = new QListWidgetItem(newVarietyCaption(id), VarietyList);
        item->setData(IdRole, id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    selectRow(VarietyList->count() - 1);
    CurrentVariety = id;
    setDescription(QString());
    enableControls();
}

void VarietiesPage::BitBtn12Click()
{
    const int row = VarietyList->currentRow();
    if (row < 0)
        return;
    {
        const QScopedValueRollback<bool> program(m_programChange, true);
        delete VarietyList->takeItem(row);
    }
    // A change of the removed entry goes with it.
    CurrentVarietyModified = false;
    const int next = rowAfterRemoval(row, VarietyList->count());
    selectRow(next);
    VarietyListClick();
    SaveVarieties();
    enableControls();
}

void VarietiesPage::GradeImageClick()
{
    if (m_editing && VarietyList->count() > 0)
        LoadVarietyImage();
}

void VarietiesPage::VarietyListHidingEditor()
{
    CurrentVarietyModified = true;
}

bool VarietiesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VarietyPanel && event->type() == QEvent::Resize)
        layOutPanel();
    else if (watched == GradeImage && event->type() == QEvent::MouseButtonPress && GradeImage->isEnabled())
        GradeImageClick();
    return QWidget::eventFilter(watched, event);
}

void VarietiesPage::layOutPanel()
{
    // The picture is square across the panel; the description below it takes the same width
    // and ends above the buttons while editing, above the panel's bottom while viewing.
    // A short panel keeps room for the description below.
    const int side = std::max(0, std::min(VarietyPanel->width() - 2 * kMargin, VarietyPanel->height() * 3 / 5));
    VarietyImagePanel->setGeometry(kMargin, kMargin, side, side);
    const int buttonHeight = BitBtn6->sizeHint().height();
    const int buttonTop = VarietyPanel->height() - kMargin - buttonHeight;
    const int buttonWidth = std::max(0, (side - kMargin) / 2);
    BitBtn6->setGeometry(kMargin, buttonTop, buttonWidth, buttonHeight);
    BitBtn12->setGeometry(2 * kMargin + buttonWidth, buttonTop, buttonWidth, buttonHeight);
    const int textTop = VarietyImagePanel->geometry().bottom() + 1 + kMargin;
    const int textBottom = (m_editing ? buttonTop : VarietyPanel->height()) - kMemoGap;
    VarietyMemo->setGeometry(kMargin, textTop, side, std::max(0, textBottom - textTop));
}
