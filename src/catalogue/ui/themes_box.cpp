#include "catalogue/ui/themes_box.h"

#include "collection/main_data.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kRowLeft = 4;
const char *const kThemeTag = "ThemeTag";

int tagOf(const QObject *object)
{
    return object ? object->property(kThemeTag).toInt() : -1;
}

// A push pin: its head at the top right, its needle towards the bottom left.
QIcon pinIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 26), QPointF(15, 17));
    painter.setPen(QPen(QColor(120, 20, 20), 1.5));
    painter.setBrush(QColor(210, 40, 40));
    painter.translate(19, 13);
    painter.rotate(45);
    painter.drawRoundedRect(QRectF(-7, -4, 14, 8), 2, 2);
    painter.drawRoundedRect(QRectF(-4, -11, 8, 8), 2, 2);
    return QIcon(pixmap);
}

} // namespace

ThemesBox::ThemesBox(MainData &data, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ThemesBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HeaderPanel = new QWidget(this);
    HeaderPanel->setObjectName(QStringLiteral("ThemesHeader"));
    auto *header = new QHBoxLayout(HeaderPanel);
    header->setContentsMargins(4, 2, 2, 2);
    m_title = new QLabel(HeaderPanel);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    ThemePin = new QToolButton(HeaderPanel);
    ThemePin->setObjectName(QStringLiteral("ThemePin"));
    ThemePin->setCheckable(true);
    ThemePin->setAutoRaise(true);
    ThemePin->setIcon(pinIcon());
    header->addWidget(m_title, 1);
    header->addWidget(ThemePin);
    column->addWidget(HeaderPanel);
    connect(ThemePin, &QToolButton::clicked, this, &ThemesBox::ThemePinClick);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // a click on a name leaves the focus to its editor
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("ThemeRows"));
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll, 1);

    ThemeEdit = new QLineEdit(m_rows);
    ThemeEdit->setObjectName(QStringLiteral("ThemeEdit"));
    ThemeEdit->setMaxLength(kThemeNameLength);
    ThemeEdit->hide();
    ThemeEdit->installEventFilter(this);
    connect(ThemeEdit, &QLineEdit::editingFinished, this, &ThemesBox::ThemeEditExit);
    applyTexts();
}

void ThemesBox::applyTexts()
{
    m_title->setText(m_hooks.translate(QStringLiteral("Form"), QStringLiteral("Collection Themes"),
                                       QStringLiteral("Collection Themes")));
    setToolTip(m_hooks.translate(QStringLiteral("Hints"), QStringLiteral("Themes"),
                                 QStringLiteral("The collection's themes; tick those of the selected series")));
    for (QLabel *label : themeLabels()) {
        const int tag = tagOf(label);
        label->setText(themeCaption(m_data.ThemeNames[std::size_t(tag)], unusedText()));
    }
}

QString ThemesBox::unusedText() const
{
    return m_hooks.translate(QStringLiteral("Form"), QStringLiteral("Unused"), QStringLiteral("Unused"));
}

void ThemesBox::clearRows()
{
    qDeleteAll(m_rowControls);
    m_rowControls.clear();
    m_editedLabel = nullptr;
}

void ThemesBox::BuildThemePanel()
{
    setUpdatesEnabled(false);
    ThemeEdit->hide();
    clearRows();
    QCheckBox probeCheck;
    QLabel probeLabel(QStringLiteral("Xg"));
    probeLabel.setFont(font());
    ThemeRowMetrics metrics;
    const int headerHeight = HeaderPanel->sizeHint().height();
    metrics.headerBottom = headerHeight;
    metrics.checkHeight = probeCheck.sizeHint().height();
    metrics.labelHeight = probeLabel.sizeHint().height();
    metrics.tabClientHeight = INT_MAX; // capped by fitHeight, which follows the tab's size
    const ThemeRowLayout layout = layOutThemeRows(m_data.ThemeNames, ThemePin->isChecked(), metrics, unusedText());
    m_fullHeight = layout.boxHeight;

    int bottom = kThemeRowGap;
    for (ThemeRow row : layout.rows) {
        row.top -= headerHeight; // the rows' panel starts below the header
        auto *find = new QToolButton(m_rows);
        find->setIcon(m_hooks.findIcon);
        find->setAutoRaise(true);
        find->setGeometry(kRowLeft, row.top + (row.height - kThemeButtonSize) / 2, kThemeButtonSize, kThemeButtonSize);
        connect(find, &QToolButton::clicked, this, [this, tag = row.theme] { SpeedButton2Click(tag); });

        auto *check = new QCheckBox(m_rows);
        const int side = metrics.checkHeight;
        check->setGeometry(find->geometry().right() + 1 + 4, row.top + (row.height - side) / 2, side, side);
        check->setEnabled(ThemePin->isChecked());
        connect(check, &QCheckBox::clicked, this, [this, tag = row.theme] { CheckBox1Click(tag); });

        auto *label = new QLabel(row.caption, m_rows);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(check->geometry().right() + 1, row.top + (row.height - metrics.labelHeight) / 2,
                           kThemeLabelWidth, metrics.labelHeight);
        label->installEventFilter(this);

        for (QWidget *control : {static_cast<QWidget *>(find), static_cast<QWidget *>(check), static_cast<QWidget *>(label)}) {
            control->setProperty(kThemeTag, row.theme);
            control->show();
            m_rowControls.append(control);
        }
        bottom = row.top + row.height + kThemeRowGap;
    }
    m_rows->resize(kRowLeft + kThemeButtonSize + 4 + metrics.checkHeight + kThemeLabelWidth + 4, bottom);
    fitHeight();
    show();
    setUpdatesEnabled(true);
    RefreshThemeChecks();
}

void ThemesBox::fitHeight()
{
    const int tabHeight = parentWidget() ? parentWidget()->contentsRect().height() : 0;
    // Before the tab is first laid out it has no height to take half of.
    setFixedHeight(tabHeight > 0 ? std::min(m_fullHeight, tabHeight / 2) : m_fullHeight);
}

QList<QCheckBox *> ThemesBox::checkBoxes() const
{
    QList<QCheckBox *> boxes;
    for (QWidget *control : m_rowControls) {
        if (auto *box = qobject_cast<QCheckBox *>(control))
            boxes.append(box);
    }
    return boxes;
}

QList<QLabel *> ThemesBox::themeLabels() const
{
    QList<QLabel *> labels;
    for (QWidget *control : m_rowControls) {
        if (auto *label = qobject_cast<QLabel *>(control))
            labels.append(label);
    }
    return labels;
}

QLabel *ThemesBox::labelOf(int tag) const
{
    for (QLabel *label : themeLabels()) {
        if (tagOf(label) == tag)
            return label;
    }
    return nullptr;
}

void ThemesBox::RefreshThemeChecks()
{
    const SeriesNode *node = m_hooks.selectedSeries();
    if (!node)
        return;
    for (QCheckBox *box : checkBoxes()) {
        const QSignalBlocker quiet(box);
        box->setChecked(hasTheme(node->info.Themes, tagOf(box)));
    }
}

void ThemesBox::CheckBox1Click(int tag)
{
    SeriesNode *node = m_hooks.selectedSeries();
    QCheckBox *box = nullptr;
    for (QCheckBox *candidate : checkBoxes()) {
        if (tagOf(candidate) == tag)
            box = candidate;
    }
    if (!node || !box)
        return;
    node->info.Themes = withTheme(node->info.Themes, tag, box->isChecked());
    m_hooks.modified();
}

void ThemesBox::SpeedButton2Click(int tag)
{
    if (SearchingTypes)
        return;
    SearchingTypes = true;
    if (m_hooks.closeEnlargedPicture)
        m_hooks.closeEnlargedPicture();
    if (SeriesNode *next = nextSeriesWithTheme(m_data.Tree, m_hooks.selectedSeries(), tag))
        m_hooks.showSeries(next);
    SearchingTypes = false;
}

void ThemesBox::ThemeLabelClick(int tag)
{
    QLabel *label = labelOf(tag);
    if (!ThemePin->isChecked() || !label || tag < 0 || tag >= kThemeCount)
        return;
    if (ThemeEdit->isVisible())
        ThemeEditExit();
    m_editedLabel = label;
    label->hide();
    const int height = ThemeEdit->sizeHint().height();
    ThemeEdit->setGeometry(label->x(), label->y() + (label->height() - height) / 2, label->width(), height);
    ThemeEdit->setProperty(kThemeTag, tag);
    HoldEdit = m_data.ThemeNames[std::size_t(tag)];
    ThemeEdit->setText(HoldEdit);
    ThemeEdit->show();
    ThemeEdit->raise();
    ThemeEdit->setFocus();
}

void ThemesBox::ThemeEditExit()
{
    if (!ThemeEdit->isVisible() || m_endingEdit)
        return;
    m_endingEdit = true;
    ThemeEdit->hide();
    const int tag = tagOf(ThemeEdit);
    if (tag >= 0 && tag < kThemeCount) {
        if (renameTheme(m_data.ThemeNames, tag, ThemeEdit->text()))
            m_hooks.modified();
        if (m_editedLabel) {
            m_editedLabel->setText(themeCaption(m_data.ThemeNames[std::size_t(tag)], unusedText()));
            m_editedLabel->show();
        }
    }
    m_editedLabel = nullptr;
    m_endingEdit = false;
}

void ThemesBox::ThemePinClick()
{
    ThemeEditExit();
    BuildThemePanel();
}

bool ThemesBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ThemeEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            ThemeEdit->setText(HoldEdit); // the editor stays open
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && m_rowControls.contains(label)) {
            ThemeLabelClick(tagOf(label));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
