// Every look of the application style on one page, to judge a theme at a glance.

#include "screens.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/validators.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sample text goes through here because a QLabel left at its default format guesses whether a
// string is rich text. With Qt::PlainText the characters appear as they are written, markup
// included.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The frame sets no shape or size of its own. It only carries the "divider" property, so how the
// line looks is left to the application style.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("horizontal"));
    return line;
}

// Builds the samples from top to bottom on one page, then puts that page in a scroll area inside a
// second widget and returns the outer one. The result has no parent, so the caller has to own it.
QWidget* styleGallery()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("styleGallery"));
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(18);

    // Latin, Armenian and Cyrillic stand in one line, so a font that lacks one of the scripts
    // shows up at once.
    auto* title = plainLabel(QStringLiteral("Style gallery — Բարև ձեզ — Здравствуйте"), page);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    // Without wrapping, the whole line would set the label's minimum width and keep the page from
    // getting narrow.
    title->setWordWrap(true);
    column->addWidget(title);

    // Rows of samples wrap in a narrow window.
    auto* buttons = new orvo::FlowLayout(nullptr, 10, 10);
    // A null variant means the property is never set, so "Filled" shows what a plain QPushButton
    // gets. The label and the property value differ on purpose: "Delete" is drawn with "danger",
    // "Confirm" with "success".
    const std::pair<const char*, const char*> variants[] = {
        {"Filled", nullptr}, {"Text", "text"}, {"Outlined", "outlined"}, {"Delete", "danger"}, {"Confirm", "success"}};
    for (const auto& [label, variant] : variants) {
        auto* b = new QPushButton(QString::fromLatin1(label), page);
        if (variant)
            b->setProperty("variant", QString::fromLatin1(variant));
        buttons->addWidget(b);
    }
    auto* disabled = new QPushButton(QStringLiteral("Disabled"), page);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    auto* fab = new QPushButton(page);
    fab->setProperty("variant", QStringLiteral("fab"));
    // This icon is given a concrete colour, the one meant to lie on the accent, while the tool
    // buttons below take theirs from the muted token.
    fab->setIcon(orvo::icons::icon(QStringLiteral("add"), QColor(orvo::kOnAccentRgb)));
    fab->setIconSize(QSize(24, 24));
    buttons->addWidget(fab);
    for (const char* name : {"search", "refresh", "filter_list", "close"}) {
        auto* tool = new QToolButton(page);
        tool->setIcon(orvo::icons::icon(QString::fromLatin1(name), orvo::Token::muted));
        tool->setIconSize(QSize(22, 22));
        buttons->addWidget(tool);
    }
    // The flow layout was made without a parent and gets its owner here. Its buttons were created
    // as children of the page, so they already belong to the right widget.
    column->addLayout(buttons);

    auto* chips = new orvo::FlowLayout(nullptr, 8, 8);
    for (const char* chip : {"All", "Leads", "Customers", "Archive"}) {
        auto* b = new QPushButton(QString::fromLatin1(chip), page);
        b->setProperty("chip", true);
        b->setCheckable(true);
        // qstrcmp compares the characters; == on two const char pointers would compare addresses.
        // Only "All" starts checked, which shows both chip states side by side. The chips are in
        // no exclusive group, so checking one leaves the others alone.
        b->setChecked(qstrcmp(chip, "All") == 0);
        chips->addWidget(b);
    }
    // Each word serves as both the caption and the property value, so a pill names the tone it
    // shows. The pills go into the same flow as the chips and wrap together with them.
    for (const auto& tone : {"amber", "green", "red", "grey", "violet", "accent"}) {
        auto* pill = plainLabel(QString::fromLatin1(tone), page);
        pill->setProperty("pill", QString::fromLatin1(tone));
        chips->addWidget(pill);
    }
    column->addLayout(chips);

    auto* inputs = new orvo::FieldRowLayout(nullptr, 10);
    // Left without text, since a placeholder is drawn only while the field is empty.
    auto* mobile = new QLineEdit(page);
    mobile->setPlaceholderText(QStringLiteral("+37499123456"));
    mobile->setValidator(orvo::makeMobileValidator(mobile));
    // Its hint is what tells the field: the row stacks rather than cut it.
    orvo::ui::keepPlaceholderWhole(mobile);
    auto* email = new QLineEdit(QStringLiteral("anna@example.am"), page);
    auto* bad = new QLineEdit(QStringLiteral("anna@example"), page);
    // The state is set by hand: this field has no validator, and its text only makes the error
    // look plausible.
    bad->setProperty("invalid", true);
    auto* combo = new QComboBox(page);
    // A closed combo shows just its current item, here the first one, so the picture has the
    // Armenian entry.
    combo->addItems({QStringLiteral("Հայերեն"), QStringLiteral("English"), QStringLiteral("Русский")});
    inputs->addWidget(mobile);
    inputs->addWidget(email);
    inputs->addWidget(bad);
    inputs->addWidget(combo);
    column->addLayout(inputs);

    // The card, the table and the side column are added with stretches 1, 2 and 1, so the table
    // asks for twice the share of either neighbour.
    auto* row = new orvo::FieldRowLayout(nullptr, 18);

    auto* card = new QFrame(page);
    card->setProperty("surface", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    auto* cardTitle = plainLabel(QStringLiteral("Card"), card);
    cardTitle->setProperty("textStyle", QStringLiteral("dialogTitle"));
    cardLayout->addWidget(cardTitle);
    cardLayout->addWidget(divider(card));
    cardLayout->addWidget(plainLabel(QStringLiteral("Main text"), card));
    for (const auto& tone : {"muted", "accent", "danger", "success", "warning"}) {
        auto* l = plainLabel(QStringLiteral("%1 text").arg(QLatin1String(tone)), card);
        l->setProperty("tone", QString::fromLatin1(tone));
        cardLayout->addWidget(l);
    }
    auto* progress = new QProgressBar(card);
    progress->setRange(0, 100);
    progress->setValue(60);
    // With the text off and the height fixed at 6, only a thin bar remains, filled to 60 of 100.
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    cardLayout->addWidget(progress);
    // Takes up the spare height when a neighbour makes the row taller, so the samples stay
    // together at the top of the card.
    cardLayout->addStretch();
    row->addWidget(card, 1);

    // Starts as a child of the page; adding it to tableLayout below moves it into tableCard.
    auto* table = new QTableWidget(3, 3, page);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Total")});
    const QStringList names = {QStringLiteral("Անի Հակոբյան"), QStringLiteral("Иван Петров"), QStringLiteral("Jane Doe")};
    for (int r = 0; r < 3; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(names[r]));
        table->setItem(r, 1, new QTableWidgetItem(QStringLiteral("paid")));
        table->setItem(r, 2, new QTableWidgetItem(QStringLiteral("1,234.50 AMD")));
    }
    // The middle row is selected, so the selection is seen between two ordinary rows.
    table->selectRow(1);
    // The hidden header still holds the default row height, which the minimum height below is
    // computed from.
    table->verticalHeader()->hide();
    // Tab leaves the table, as in the program's lists.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // Its three rows stay in sight however narrow the gallery (the samples above it wrap higher).
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + 3 * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
    auto* tableCard = new QFrame(page);
    tableCard->setProperty("surface", QStringLiteral("card"));
    auto* tableLayout = new QVBoxLayout(tableCard);
    // One pixel of the card stays free around the tabs and the table, so they do not cover its
    // edge.
    tableLayout->setContentsMargins(1, 1, 1, 1);
    // The tabs are samples only: nothing is connected to them, and the table stays the same
    // whichever is current.
    auto* tabs = new QTabBar(tableCard);
    tabs->addTab(QStringLiteral("Table"));
    tabs->addTab(QStringLiteral("Cards"));
    tableLayout->addWidget(tabs);
    tableLayout->addWidget(table);
    row->addWidget(tableCard, 2);

    auto* sideColumn = new QWidget(page);
    auto* side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    // A menu that pops up is a window of its own and would not be part of the page's picture. It
    // is therefore never opened, but drawn into a pixmap that a label shows.
    auto* menu = new QMenu(page);
    menu->addAction(orvo::icons::icon(QStringLiteral("edit"), orvo::Token::muted), QStringLiteral("Edit"));
    menu->addAction(orvo::icons::icon(QStringLiteral("content_copy"), orvo::Token::muted), QStringLiteral("Copy"));
    menu->addSeparator();
    menu->addAction(orvo::icons::icon(QStringLiteral("delete"), orvo::Token::muted), QStringLiteral("Delete"))->setEnabled(false);
    // The menu is never shown, so its style and size have to be settled by hand: first the polish,
    // since the style affects the measurements, then the size that fits the actions.
    menu->ensurePolished();
    menu->adjustSize();
    auto* menuShot = new QLabel(page);
    // The pixmap is a still. An action added or disabled after this line would not appear in it.
    menuShot->setPixmap(menu->grab());
    side->addWidget(menuShot);
    auto* snack = new QFrame(page);
    snack->setProperty("surface", QStringLiteral("snackbar"));
    auto* snackLayout = new QHBoxLayout(snack);
    snackLayout->setContentsMargins(16, 12, 16, 12);
    snackLayout->addWidget(plainLabel(QStringLiteral("Saved"), snack));
    side->addWidget(snack);
    auto* notes = new QTextEdit(page);
    notes->setPlainText(QStringLiteral("Notes (disabled)"));
    notes->setEnabled(false);
    // A text edit takes whatever height it is offered; the cap leaves the rest of the column to
    // the stretch below.
    notes->setMaximumHeight(80);
    side->addWidget(notes);
    side->addStretch();
    row->addWidget(sideColumn, 1);

    // This row alone has a stretch, so extra height goes to it and the rows above keep their
    // natural height.
    column->addLayout(row, 1);
    // A narrow window wraps the samples higher than it is: the gallery scrolls.
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("styleGalleryWindow"));
    window->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(orvo::ui::plainScrollArea(page, window));
    return window;
}

}  // namespace

// Needs no sign-in and no waiting, as the samples are built from constants before the picture is
// taken. The unique_ptr frees the window, and its child widgets with it, after saving.
ORVO_SCREEN_PAGE("theme-gallery", [](const QString& dir, const QString& file) {
    std::unique_ptr<QWidget> gallery(styleGallery());
    return screens::save(gallery.get(), dir, file);
});
