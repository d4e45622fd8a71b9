/*
 * Shows the paging of the list held by ContactsState and passes the user's choices back to it. The
 * constructor builds the fixed parts once and render() fills them from the list, so render() has
 * to run again after the list changes. Page buttons are costlier: they are thrown away and remade,
 * but only when the key of page, page count, loading and theme differs from the last one. The bar
 * keeps no page number of its own; clicks and the go-to box call the list directly.
 */
#include "screens/contacts/contacts_page_bar.h"

#include "i18n/i18n.h"
#include "screens/contacts/contacts_cells.h"
#include "screens/contacts/contacts_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace orvo {

namespace {

// The page-jump field: room for a few digits.
constexpr int kGoToWidth = 64;

#define L QStringLiteral

// Returns a box without margins and hands its layout back through `row`, so that a label and its
// control wrap as one unit in the outer flow.
QWidget* wrap(QWidget* parent, QHBoxLayout*& row)
{
    auto* box = new QWidget(parent);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return box;
}

}  // namespace

ContactsPageBar::ContactsPageBar(ContactsState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("contactsPageBar"));
    m_flow = new FlowLayout(this, 16, 8);
    m_flow->setContentsMargins(16, 8, 16, 8);

    QHBoxLayout* sizeRow = nullptr;
    QWidget* sizeBox = wrap(this, sizeRow);
    m_perPage = ui::plainLabel(QString(), sizeBox);
    m_perPage->setProperty("tone", L("muted"));
    m_sizes = new ElidedComboBox(sizeBox);
    m_sizes->setObjectName(L("pageSize"));
    sizeRow->addWidget(m_perPage);
    sizeRow->addWidget(m_sizes);
    // activated comes only from a choice by the user, so refilling the box in render() doesn't
    // choose a page size.
    connect(m_sizes, &QComboBox::activated, this, [this](int index) {
        m_state->choosePageSize(m_sizes->itemData(index).toInt());
    });
    m_flow->addWidget(sizeBox);

    m_pages = new QWidget(this);
    m_pages->setObjectName(L("pageButtons"));
    // The page buttons wrap onto a second line in a narrow window rather than squeeze.
    auto* pagesRow = new FlowLayout(m_pages, 2, 2);
    pagesRow->setContentsMargins(0, 0, 0, 0);
    m_flow->addWidget(m_pages);

    QHBoxLayout* goRow = nullptr;
    m_goTo = wrap(this, goRow);
    m_goTo->setObjectName(L("goTo"));
    m_goToBox = new QLineEdit(m_goTo);
    m_goToBox->setObjectName(L("goToPage"));
    m_goToBox->setFixedWidth(kGoToWidth);
    // Only a hint for on-screen keyboards; other text can still be typed, and goToPage() has to
    // deal with it.
    m_goToBox->setInputMethodHints(Qt::ImhDigitsOnly);
    m_go = ui::textButton(QString(), L("goButton"), m_goTo);
    goRow->addWidget(m_goToBox);
    goRow->addWidget(m_go);
    connect(m_goToBox, &QLineEdit::returnPressed, this, &ContactsPageBar::goToPage);
    connect(m_go, &QPushButton::clicked, this, &ContactsPageBar::goToPage);
    m_flow->addWidget(m_goTo);

    m_position = ui::plainLabel(QString(), this);
    m_position->setObjectName(L("pagePosition"));
    m_position->setProperty("tone", L("muted"));
    // As high as the controls beside it, so that its text lines up with theirs.
    m_position->setMinimumHeight(m_sizes->sizeHint().height());
    m_position->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_flow->addWidget(m_position);

    // Comes last because render() uses the widgets created above, which have no texts until then.
    render();
}

// Reached from both the Enter key and the button. The text is checked against the current page
// count, and the box is cleared only when there is a target to go to.
void ContactsPageBar::goToPage()
{
    EntityListState* list = m_state->list();
    const std::optional<qint64> target = contacts::goToTarget(m_goToBox->text(), list->pages());
    if (!target)
        return;  // not a number: the text stays for the user to correct
    m_goToBox->clear();
    list->goToPage(*target);
}

// Texts and page sizes are refreshed on each call, as the button key doesn't cover them; the page
// buttons follow only if the key changed.
void ContactsPageBar::render()
{
    EntityListState* list = m_state->list();
    const qint64 page = list->page();
    const qint64 pages = list->pages();

    m_perPage->setText(i18n::tr(L("c2.perPage")));
    // Set before the width is measured below: a hint 90 pixels wide widens the field to 90, while
    // one of 40 leaves it at 64.
    m_goToBox->setPlaceholderText(i18n::tr(L("c2.goToPage")));
    // A page number is short, but the field's hint shows whole.
    m_goToBox->setFixedWidth(std::max(kGoToWidth, ui::placeholderWidth(m_goToBox)));
    m_go->setText(i18n::tr(L("c2.go")));
    {
        // Clearing and refilling moves the current index; the blocker keeps those steps from being
        // signalled.
        const QSignalBlocker block(m_sizes);
        m_sizes->clear();
        const int current = ContactsState::pageSize();
        for (const int size : contacts::pageSizeChoices(current))
            m_sizes->addItem(QString::number(size), size);
        // findData gives -1 when the current size isn't among the choices, which would leave the
        // box without a selection.
        m_sizes->setCurrentIndex(m_sizes->findData(current));
    }

    // The page buttons are made again when what they show changed: their number and texts
    // follow the page.
    const QList<qint64> key{page, pages, list->loading() ? 1 : 0, T::isDark() ? 1 : 0};
    // The total isn't part of the key, so the position text is still updated before returning.
    // Visibility needs no update here because it depends only on the page count, which is in the
    // key.
    if (key == m_shownKey && !m_pages->layout()->isEmpty()) {
        m_position->setText(contacts::positionText(page, pages, list->total()));
        return;
    }
    m_shownKey = key;
    QLayout* row = m_pages->layout();
    // takeAt hands over the layout item, and deleting the item doesn't delete its widget, so both
    // are deleted.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool loading = list->loading();
    // Makes one arrow button. It is disabled at its end of the list and while loading; its icon
    // colour is fixed here, which is why the theme belongs to the key.
    const auto arrow = [&](const char* name, const char* glyph, bool enabled, auto onTap) {
        auto* b = new QToolButton(m_pages);
        b->setObjectName(QString::fromLatin1(name));
        const bool on = enabled && !loading;
        QColor colour = on ? T::text() : T::muted();
        if (!on)
            colour.setAlphaF(0.4);
        b->setIcon(icons::icon(QString::fromLatin1(glyph), colour));
        b->setIconSize(QSize(20, 20));
        b->setEnabled(on);
        connect(b, &QToolButton::clicked, list, onTap);
        row->addWidget(b);
    };
    const auto gap = [&] {
        auto* dots = ui::plainLabel(L("…"), m_pages);
        dots->setObjectName(L("pageGap"));
        dots->setProperty("tone", L("muted"));
        row->addWidget(dots);
    };
    if (pages > 1) {
        arrow("firstPage", "first_page", page > 1, &EntityListState::firstPage);
        arrow("previousPage", "chevron_left", page > 1, &EntityListState::previousPage);
        // The window's ends are both included in the loop: 3 to 7 makes five buttons, with a gap
        // mark on either side where the window asks for it.
        const contacts::PageWindow window = contacts::pageWindow(page, pages);
        if (window.gapBefore)
            gap();
        for (qint64 n = window.first; n <= window.last; ++n) {
            auto* b = new QPushButton(QString::number(n), m_pages);
            b->setObjectName(L("page%1").arg(n));
            // An invalid QVariant removes the property, so the current page keeps the default
            // button look and the others get the text variant.
            b->setProperty("variant", n == page ? QVariant() : QVariant(L("text")));
            b->setMinimumWidth(34);
            b->setEnabled(!loading);
            if (n == page) {
                QFont bold = b->font();
                bold.setBold(true);
                b->setFont(bold);
            } else {
                // The current page gets no connection, so clicking it does nothing. `n` is
                // captured by value because the loop goes on changing it.
                connect(b, &QPushButton::clicked, list, [list, n] { list->goToPage(n); });
            }
            row->addWidget(b);
        }
        if (window.gapAfter)
            gap();
        arrow("nextPage", "chevron_right", page < pages, &EntityListState::nextPage);
        arrow("lastPage", "last_page", page < pages, &EntityListState::lastPage);
    }
    m_pages->setVisible(pages > 1);
    m_goTo->setVisible(pages > 1);
    m_position->setText(contacts::positionText(page, pages, list->total()));
    // The number of buttons may have changed, so the outer flow must drop its cached layout and
    // the parent must ask for the size again.
    m_flow->invalidate();
    updateGeometry();
}

// Reads the texts from the layout in order. Arrows are QToolButtons and match neither cast, so a
// window of 3 to 5 with a gap after it gives "3", "4", "5", "…".
QStringList ContactsPageBar::pageButtonTexts() const
{
    QStringList texts;
    const auto* row = m_pages->layout();
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (auto* b = qobject_cast<QPushButton*>(w))
            texts.append(b->text());
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts.append(label->text());
    }
    return texts;
}

}  // namespace orvo
