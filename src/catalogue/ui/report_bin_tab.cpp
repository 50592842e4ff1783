#include "catalogue/ui/report_bin_tab.h"

#include "catalogue/report_bin.h"
#include "catalogue/ui/bin_grid_model.h"
#include "catalogue/ui/bin_grid_view.h"
#include "collection/main_data.h"
#include "platform/image/picture.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportBinTab::ReportBinTab(ReportBinTabHost host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("ReportBinTab"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);

    auto *list = new QVBoxLayout;
    list->setSpacing(4);
    BinCountLabel = new QLabel(this);
    BinCountLabel->setObjectName(QStringLiteral("BinCountLabel"));
    QFont bold = BinCountLabel->font();
    bold.setBold(true);
    BinCountLabel->setFont(bold);
    list->addWidget(BinCountLabel);
    BinGrid = new BinGridView(this);
    BinGrid->setObjectName(QStringLiteral("BinGrid"));
    binModel = new BinGridModel(*m_host.data, BinGrid);
    BinGrid->setModel(binModel);
    list->addWidget(BinGrid, 1);

    Panel15 = new QWidget(this);
    Panel15->setObjectName(QStringLiteral("Panel15"));
    const auto button = [this](const char *name) {
        auto *made = new QPushButton(Panel15);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    BitBtn7 = button("BitBtn7");
    BitBtn8 = button("BitBtn8");
    BitBtn9 = button("BitBtn9");
    Panel15->installEventFilter(this);
    list->addWidget(Panel15);
    row->addLayout(list, 3);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    BinImagePanel = new QWidget(this);
    BinImagePanel->setObjectName(QStringLiteral("BinImagePanel"));
    BinImagePanel->setAutoFillBackground(true);
    BinImagePanel->installEventFilter(this);
    auto *picture = new QVBoxLayout(BinImagePanel);
    picture->setContentsMargins(0, 0, 0, 0);
    BinImage = new QLabel(BinImagePanel);
    BinImage->setObjectName(QStringLiteral("BinImage"));
    BinImage->setAlignment(Qt::AlignCenter);
    BinImage->setMinimumSize(1, 1);
    picture->addWidget(BinImage);
    NoImagePanel = new QLabel(BinImagePanel);
    NoImagePanel->setObjectName(QStringLiteral("NoImagePanel"));
    NoImagePanel->setAlignment(Qt::AlignCenter);
    NoImagePanel->setFrameShape(QFrame::StyledPanel);
    NoImagePanel->setWordWrap(true);
    NoImagePanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    BinImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->addWidget(NoImagePanel);
    BinImage->hide();
    side->addWidget(BinImagePanel);
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    side->addWidget(RadioButton1);
    side->addWidget(RadioButton2);
    side->addStretch(1);
    row->addLayout(side, 2);

    connect(BitBtn7, &QPushButton::clicked, this, &ReportBinTab::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &ReportBinTab::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &ReportBinTab::BitBtn9Click);
    connect(BinGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { BinGridClick(); });
    BinGrid->setHandlers({[this](int pressed) { BinGridMouseDown(pressed); },
                          [this] {
                              if (m_host.aimTimer1)
                                  m_host.aimTimer1();
                          },
                          [this](QObject *source, int over) { return BinGridDragOver(source, over); },
                          [this](int target) { BinGridDragDrop(target); }, [this] { BinGridEndDrag(); }});
    applyTexts();
}

void ReportBinTab::applyTexts()
{
    const auto form = [this](const char *key, const char *english) {
        return m_host.translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    const auto hint = [this](const char *key, const char *english) {
        return m_host.translate(QStringLiteral("Hints"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    BitBtn7->setText(form("Empty bin", "Empty bin"));
    BitBtn8->setText(form("Remove from bin", "Remove from bin"));
    BitBtn9->setText(form("Go to coin", "Go to this coin"));
    BitBtn7->setToolTip(hint("Empty bin", "Take every coin out of the report bin"));
    BitBtn8->setToolTip(hint("Remove bin", "Take the selected coins out of the report bin"));
    BitBtn9->setToolTip(hint("Goto bin", "Show this coin on the coins page"));
    RadioButton1->setText(form("Report on bin", "Include only the coins in the report bin in any reports"));
    RadioButton2->setText(form("Report on folder", "Include all the coins in the current folder in any reports"));
    NoImagePanel->setText(form("No Image", "No image attached"));
    BinCountLabel->setText(binDisplay(*m_host.data, m_host.translate).BinCountLabel);
    Panel15Resize();
}

void ReportBinTab::setScreenFactor(int Scale1, int Scale2)
{
    BinGrid->setScreenFactor(Scale1, Scale2);
}

bool ReportBinTab::reportOnBin() const
{
    return RadioButton1->isChecked();
}

bool ReportBinTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Panel15)
            Panel15Resize();
        else if (watched == BinImagePanel) {
            if (BinImagePanel->height() != BinImagePanel->width())
                makeImagePanelSquare();
            fitPicture();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Rows

int ReportBinTab::currentRow() const
{
    return BinGrid->currentIndex().row();
}

void ReportBinTab::setCurrentRow(int row)
{
    if (row < 0 || row >= binModel->rowCount()) {
        BinGrid->selectionModel()->clear();
        BinGridClick();
        return;
    }
    const bool announced = currentRow() != row; // the grid's row change shows the picture
    const QModelIndex index = binModel->index(row);
    BinGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    BinGrid->scrollTo(index);
    if (!announced)
        BinGridClick();
}

void ReportBinTab::showBin()
{
    makeImagePanelSquare();
    setCurrentRow(0);
}

void ReportBinTab::BinGridClick()
{
    const tCoinInfo *coin = binModel->coinAt(currentRow());
    showPicture(coin ? binPicturePath(*coin) : QString());
}

// --- Buttons

void ReportBinTab::BitBtn7Click()
{
    EmptyBin(*m_host.data);
    showPicture(QString());
    if (m_host.binChanged)
        m_host.binChanged();
}

void ReportBinTab::BitBtn8Click()
{
    int first = currentRow();
    int last = first;
    const QModelIndexList rows = BinGrid->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        first = std::min(first < 0 ? index.row() : first, index.row());
        last = std::max(last, index.row());
    }
    if (first < 0)
        return;
    RemoveBinRows(*m_host.data, first, last);
    if (m_host.binChanged)
        m_host.binChanged();
    setCurrentRow(std::min(first, binModel->rowCount() - 1));
}

void ReportBinTab::BitBtn9Click()
{
    tCoinInfo *coin = binModel->coinAt(currentRow());
    if (coin && m_host.goToCoin)
        m_host.goToCoin(coin);
}

void ReportBinTab::Panel15Resize()
{
    int width = 0;
    int height = 0;
    for (QPushButton *button : {BitBtn7, BitBtn8, BitBtn9}) {
        width = std::max(width, button->sizeHint().width());
        height = std::max(height, button->sizeHint().height());
    }
    Panel15->setMinimumHeight(height + 8);
    // The three buttons side by side are the least the panel is given.
    Panel15->setMinimumWidth(3 * width + 2 * 8 + 4);
    const std::array<int, 3> lefts = binButtonLefts(Panel15->width(), width);
    const int top = (Panel15->height() - height) / 2;
    BitBtn7->setGeometry(lefts[0], top, width, height);
    BitBtn8->setGeometry(lefts[1], top, width, height);
    BitBtn9->setGeometry(lefts[2], top, width, height);
}

// --- Reordering

void ReportBinTab::BinGridMouseDown(int row)
{
    BinGridDragRow = row;
}

bool ReportBinTab::BinGridDragOver(QObject *source, int row) const
{
    return source == BinGrid && row != BinGridDragRow;
}

void ReportBinTab::BinGridDragDrop(int row)
{
    const int target = row >= 0 ? row : binModel->rowCount() - 1;
    if (!MoveBinRow(*m_host.data, BinGridDragRow, target))
        return;
    if (m_host.binChanged)
        m_host.binChanged();
    setCurrentRow(target);
}

void ReportBinTab::BinGridEndDrag()
{
    if (m_host.stopTimer1)
        m_host.stopTimer1();
}

void ReportBinTab::BinScrollTimer()
{
    BinGrid->scrollTowardsCursor();
}

// --- The picture

void ReportBinTab::makeImagePanelSquare()
{
    BinImagePanel->setFixedHeight(BinImagePanel->width());
}

void ReportBinTab::showPicture(const QString &storedPath)
{
    m_picture = QImage();
    const QString path = fullpath(storedPath.trimmed());
    if (!path.isEmpty()) {
        Picture loaded;
        QString error;
        // An unreadable file shows as no picture, as a missing one does.
        if (loadPicture(path, loaded, error))
            m_picture = loaded.image;
    }
    BinImage->setVisible(!m_picture.isNull());
    NoImagePanel->setVisible(m_picture.isNull());
    fitPicture();
}

void ReportBinTab::fitPicture()
{
    if (m_picture.isNull()) {
        BinImage->clear();
        return;
    }
    const QSize room = BinImagePanel->size();
    if (room.isEmpty())
        return;
    const qreal ratio = BinImage->devicePixelRatioF();
    QPixmap fitted = QPixmap::fromImage(m_picture.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    fitted.setDevicePixelRatio(ratio);
    BinImage->setPixmap(fitted);
}
