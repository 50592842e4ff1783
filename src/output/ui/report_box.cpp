/*
 * Draws the report chooser: a combo box whose entries show a small picture before elided text,
 * both in the open list and in the closed box. Graph reports get a bar chart and the others a page
 * of text. setEntries stores the picture choice per item under Qt::UserRole + 1, and both the
 * delegate and paintEvent read it back. ReportChoice centres the box in a bottom panel under a
 * description tab. Choosing an entry fills the description and emits reportChosen with the entry's
 * text.
 */
#include "output/ui/report_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStylePainter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Offsets shared by the delegate and the closed box, so both place picture and text alike: the
// picture at x 2 is 16 wide, and the text starts at 21.
constexpr int kPictureLeft = 2;
constexpr int kTextLeft = 21;
constexpr int kPictureSize = 16;

class ListPopupStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the popup hint is changed; every other hint goes to the base style.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QPixmap reportListPicture(int index)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Index 0 draws the chart and any other value the page. An item with no picture data reads as
    // 0 and so shows the chart.
    if (index == 0) {
        // A small bar chart.
        p.setPen(QColor(60, 60, 60));
        p.drawLine(1, 14, 14, 14);
        p.drawLine(1, 1, 1, 14);
        const QColor colours[] = {QColor(40, 110, 200), QColor(220, 120, 30), QColor(60, 160, 70)};
        // Bars 3 wide, at x 3, 7 and 11, rising from the axis on row 14. The first, 6 high, fills
        // rows 8 to 13.
        const int heights[] = {6, 11, 8};
        for (int i = 0; i < 3; ++i)
            p.fillRect(3 + i * 4, 14 - heights[i], 3, heights[i], colours[i]);
    } else {
        // A page with lines of text.
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(2, 0, 11, 15);
        p.setPen(QColor(120, 140, 180));
        // Text lines at y 3, 6, 9 and 12.
        for (int y = 3; y <= 12; y += 3)
            p.drawLine(4, y, 11, y);
    }
    return picture;
}

void ReportBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    // save and restore keep the pen and font set here from reaching the view's later painting.
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const int picture = index.data(Qt::UserRole + 1).toInt();
    const QRect r = option.rect;
    // The picture is centred in the row's height: in a 20-pixel row it starts 2 pixels down.
    painter->drawPixmap(r.left() + kPictureLeft, r.top() + (r.height() - kPictureSize) / 2, reportListPicture(picture));
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(option.font);
    const QRect textRect = r.adjusted(kTextLeft, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize ReportBoxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width is the text plus the 21-pixel lead and 8 pixels to spare. The height is
    // kRowHeight, or the font height plus 4 when that is larger.
    const int width = kTextLeft + option.fontMetrics.horizontalAdvance(index.data().toString()) + 8;
    return {width, std::max(kRowHeight, option.fontMetrics.height() + 4)};
}

ReportBox::ReportBox(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("ReportBox"));
    setItemDelegate(new ReportBoxDelegate(this));
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30);
    // Thirty characters is the width it asks for; a narrow window may give it less.
    setMinimumWidth(fontMetrics().averageCharWidth() * 12);
    // A list that scrolls, as long as the folder of templates may be, not a menu down the screen.
    auto *listStyle = new ListPopupStyle;
    listStyle->setParent(this);
    setStyle(listStyle);
    setMaxVisibleItems(20);
}

void ReportBox::setEntries(std::vector<ReportEntry> entries, int selected)
{
    // Signals are blocked while the items are rebuilt, so clear and setCurrentIndex emit no
    // currentIndexChanged. ReportChoice therefore neither refills the description nor emits
    // reportChosen for this selection.
    const QSignalBlocker blocker(this);
    clear();
    m_entries = std::move(entries);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Each item's data is its index in m_entries. Its picture role holds 0 for graph reports
        // and 1 for the others, which requires every entry's info to be set.
        addItem(m_entries[i].text, int(i));
        setItemData(int(i), m_entries[i].info->IsGraph ? 0 : 1, Qt::UserRole + 1);
    }
    // An index of -1 leaves nothing selected, which currentInfo reports as null.
    setCurrentIndex(selected);
}

const tReportInfo *ReportBox::currentInfo() const
{
    const int i = currentIndex();
    // The index is checked against m_entries, so an empty box or no selection gives null.
    return i >= 0 && i < int(m_entries.size()) ? m_entries[std::size_t(i)].info.get() : nullptr;
}

void ReportBox::retranslate(const Translator &translate)
{
    // The entries get their new texts first; the items are then renamed by index, matching since
    // setEntries built both together.
    retranslateGraphEntries(m_entries, translate);
    const QSignalBlocker blocker(this);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        setItemText(int(i), m_entries[i].text);
}

void ReportBox::wheelEvent(QWheelEvent *event)
{
    // Over the closed box the wheel is swallowed, so scrolling past it never changes the report;
    // only with the list open does it scroll as usual.
    if (view()->isVisible()) {
        QComboBox::wheelEvent(event);
        return;
    }
    event->accept();
}

void ReportBox::paintEvent(QPaintEvent *)
{
    // The closed box shows the chosen entry as the list draws it: picture and text.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow; picture and text are
    // then drawn into the edit field by hand.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With nothing selected only the empty frame is drawn.
    if (currentIndex() < 0)
        return;
    const int picture = itemData(currentIndex(), Qt::UserRole + 1).toInt();
    painter.drawPixmap(field.left() + kPictureLeft, field.top() + (field.height() - kPictureSize) / 2,
                       reportListPicture(picture));
    painter.setPen(palette().color(QPalette::ButtonText));
    const QRect textRect = field.adjusted(kTextLeft, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect.width()));
}

ReportChoice::ReportChoice(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    PageControl3->setTabPosition(QTabWidget::East);
    TabSheet11 = new QWidget(PageControl3);
    TabSheet11->setObjectName(QStringLiteral("TabSheet11"));
    auto *tabLayout = new QVBoxLayout(TabSheet11);
    DescriptionMemo = new QPlainTextEdit(TabSheet11);
    DescriptionMemo->setObjectName(QStringLiteral("DescriptionMemo"));
    DescriptionMemo->setReadOnly(true);
    tabLayout->addWidget(DescriptionMemo);
    PageControl3->addTab(TabSheet11, QStringLiteral("Description"));
    layout->addWidget(PageControl3, 1);

    // The bottom panel; the control panel in it stays centred as the page is resized.
    Panel8 = new QWidget(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel10 = new QWidget(Panel8);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    panelLayout = new QHBoxLayout(Panel10);
    panelLayout->setContentsMargins(0, 2, 0, 2);
    m_box = new ReportBox(Panel10);
    m_box->setMinimumHeight(ReportBoxDelegate::kRowHeight);
    panelLayout->addWidget(m_box);
    layout->addWidget(Panel8);
    Panel8->installEventFilter(this);
    Panel10->installEventFilter(this);
    fitPanel10();
    // A selection without report info returns empty text, and then no reportChosen is emitted.
    connect(m_box, &QComboBox::currentIndexChanged, this, [this] {
        const QString text = ReportBoxChange();
        if (!text.isEmpty())
            emit reportChosen(text);
    });
}

void ReportChoice::fitPanel10()
{
    // adjustSize gives Panel10 its preferred size, and Panel8 takes that height, so the bottom
    // strip is exactly one row of controls high.
    Panel10->adjustSize();
    Panel8->setFixedHeight(Panel10->height());
    Panel8Resize();
}

void ReportChoice::Panel8Resize()
{
    // The row keeps its natural width where there is room; in a narrower window the report box
    // gives way rather than the row running off both edges.
    const int width = std::min(Panel10->sizeHint().width(), Panel8->width());
    // With a 300-pixel preferred width in a 500-pixel panel, Panel10 is 300 wide at x 100. In a
    // 200-pixel panel it shrinks to 200 at x 0.
    if (Panel10->width() != width)
        Panel10->resize(width, Panel10->height());
    Panel10->move((Panel8->width() - width) / 2, 0);
}

bool ReportChoice::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of Panel8 re-centres the row. A layout request in Panel10, as when the box asks for
    // a new size after new texts, refits the height and then re-centres.
    if (watched == Panel8 && event->type() == QEvent::Resize)
        Panel8Resize();
    else if (watched == Panel10 && event->type() == QEvent::LayoutRequest)
        fitPanel10();
    return QWidget::eventFilter(watched, event);
}

void ReportChoice::applyTexts(const Translator &translate)
{
    // The tab is found by its page, so the text lands on the description tab wherever it stands.
    PageControl3->setTabText(PageControl3->indexOf(TabSheet11), translate("Form", "Description", "Description"));
    m_box->retranslate(translate);
}

QString ReportChoice::ReportBoxChange()
{
    const tReportInfo *info = m_box->currentInfo();
    if (!info)
        return {};
    // Each change fills the description and brings its tab to the front before handing the entry's
    // text to the caller.
    DescriptionMemo->setPlainText(info->Description);
    PageControl3->setCurrentWidget(TabSheet11);
    return m_box->currentText();
}
