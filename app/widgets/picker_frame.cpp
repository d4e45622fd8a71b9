/*
 * Builds the shell shared by search dialogs and the modal layer that carries it. The constructor
 * lays out title, search field, a two-page stack and the cancel button; afterwards the owner
 * listens to the search field, flips the stack with setLoading() and swaps the result widgets with
 * setRows(). The frame does no searching itself. Its width and the layer's have to agree, so a
 * caller sizes the layer with frameWidth(), given the content width it also passes to the
 * constructor.
 */
#include "widgets/picker_frame.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/modal_layer.h"
#include "widgets/spinner.h"
#include "widgets/ui_helpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kPadding = 24;

}  // namespace

PickerFrame::PickerFrame(ModalLayer& dialog, const QString& title, const QString& hint, QSize contentSize,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(16);

    auto* heading = ui::plainLabel(title, this);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 20, QFont::DemiBold));
    column->addWidget(heading);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("pickerContent"));
    content->setFixedSize(contentSize);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(10);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(hint);
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(false);
    inner->addWidget(m_search);

    m_stack = new QStackedWidget(content);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("pickerList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns and deletes it.
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 4, 0);
    m_rows->setSpacing(0);
    // This stretch remains the last item of the layout. It holds a short list at the top, and
    // setRows() and rowCount() both reckon with it.
    m_rows->addStretch(1);
    m_scroll->setWidget(m_list);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches the background fill of its widget on, so this has to come
    // after that call to have an effect.
    m_list->setAutoFillBackground(false);
    // The order of the two addWidget() calls is fixed by setLoading(), which takes the list as
    // page 0 and the spinner as page 1.
    m_stack->addWidget(m_scroll);
    auto* busy = new QWidget(m_stack);
    auto* busyLayout = new QVBoxLayout(busy);
    m_spinner = new Spinner(busy, 36);
    m_spinner->setObjectName(QStringLiteral("pickerSpinner"));
    busyLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(busy);
    inner->addWidget(m_stack, 1);
    column->addWidget(content, 0, Qt::AlignHCenter);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(i18n::tr(QStringLiteral("common.cancel")), this);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWithoutValue(); });
    actions->addWidget(cancel);
    column->addLayout(actions);
}

void PickerFrame::setRows(const QList<QWidget*>& rows)
{
    // takeAt() releases only the layout item, so widget and item are deleted one by one. With
    // three rows the count is 4, and the loop stops at 1, leaving the stretch.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (QWidget* row : rows) {
        row->setParent(m_list);
        m_rows->insertWidget(at++, row);
    }
}

void PickerFrame::setLoading(bool loading) { m_stack->setCurrentIndex(loading ? 1 : 0); }

int PickerFrame::rowCount() const { return m_rows->count() - 1; }

int PickerFrame::frameWidth(int contentWidth) { return contentWidth + 2 * kPadding; }

ModalLayer* makePickerLayer(QWidget* context, int width)
{
    auto* layer = new ModalLayer(context);
    layer->setBarrierOpacity(0.54);
    layer->setDismissible(true);
    layer->setPanelColour(Token::card);
    layer->setPanelRadius(14);
    // For a width of 428, a window 400 wide gives a panel of 320. Below 80 the difference turns
    // negative, and the outer max makes it 0.
    layer->setGeometryPolicy([width](QSize window) {
        return PanelGeometry{std::max(0, std::min(width, window.width() - 80)), std::max(0, window.height() - 48),
                             false};
    });
    return layer;
}

}  // namespace orvo
