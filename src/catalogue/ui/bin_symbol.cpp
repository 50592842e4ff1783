#include "catalogue/ui/bin_symbol.h"

#include "catalogue/ui/coin_grid_view.h"

#include <QDragMoveEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

BinSymbolPanel::BinSymbolPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BinSymbolPanel"));
    Label38 = new QLabel(this);
    Label38->setObjectName(QStringLiteral("Label38"));
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    BinLabel = new QLabel(QStringLiteral("0"), this);
    BinLabel->setObjectName(QStringLiteral("BinLabel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    column->addStretch(1);
    for (QLabel *label : {Label38, Image4, BinLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAcceptDrops(true);
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        column->addWidget(label, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    QFont bold = Label38->font();
    bold.setBold(true);
    Label38->setFont(bold);
    BinLabel->setFont(bold);
    setScreenFactor(1, 1);
}

void BinSymbolPanel::setScreenFactor(int Scale1, int Scale2)
{
    m_pictureSize = int(qint64(kDesignPictureSize) * Scale1 / std::max(Scale2, 1));
    Image4->setFixedSize(m_pictureSize, m_pictureSize);
}

bool BinSymbolPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool fromGrid = drag->mimeData()->hasFormat(QString::fromLatin1(CoinGridView::kCoinMimeType));
        if (fromGrid && m_handlers.dragOver && m_handlers.dragOver(drag->source()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const bool fromGrid = drop->mimeData()->hasFormat(QString::fromLatin1(CoinGridView::kCoinMimeType));
        if (!fromGrid || !m_handlers.dragOver || !m_handlers.dragOver(drop->source())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (m_handlers.dropped)
            m_handlers.dropped();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())
            && m_handlers.clicked)
            m_handlers.clicked();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
