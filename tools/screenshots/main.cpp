// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [--theme NAME ...] [page ...]
//
// No page: all of them. With --theme (repeatable) every page is rendered once per theme, into
// <page>-<theme>.png; without it, into <page>.png in the theme the program would start in.

#include "config/prefs.h"
#include "i18n/l10n.h"
#include "main.h"
#include "main_global.h"
#include "orvo_app.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "theme.h"
#include "theme/icons.h"
#include "utils/validators.h"
#include "utils/spawn.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

constexpr QSize kWindowSize(1440, 880);

void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget* widget, const QString& dir, const QString& name)
{
    widget->resize(kWindowSize);
    widget->show();
    settle();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("horizontal"));
    return line;
}

// Every look of the generated style sheet on one page, to judge a theme at a glance.
QWidget* styleGallery()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("styleGallery"));
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(18);

    auto* title = plainLabel(QStringLiteral("Style gallery — Բարև ձեզ — Здравствуйте"), page);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    column->addWidget(title);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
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
    fab->setIcon(orvo::icons::icon(QStringLiteral("add"), QColor(orvo::kOnAccentRgb)));
    fab->setIconSize(QSize(24, 24));
    buttons->addWidget(fab);
    for (const char* name : {"search", "refresh", "filter_list", "close"}) {
        auto* tool = new QToolButton(page);
        tool->setIcon(orvo::icons::icon(QString::fromLatin1(name), orvo::Token::muted));
        tool->setIconSize(QSize(22, 22));
        buttons->addWidget(tool);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const char* chip : {"All", "Leads", "Customers", "Archive"}) {
        auto* b = new QPushButton(QString::fromLatin1(chip), page);
        b->setProperty("chip", true);
        b->setCheckable(true);
        b->setChecked(qstrcmp(chip, "All") == 0);
        chips->addWidget(b);
    }
    chips->addSpacing(24);
    for (const auto& tone : {"amber", "green", "red", "grey", "violet", "accent"}) {
        auto* pill = plainLabel(QString::fromLatin1(tone), page);
        pill->setProperty("pill", QString::fromLatin1(tone));
        chips->addWidget(pill);
    }
    chips->addStretch();
    column->addLayout(chips);

    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(10);
    auto* mobile = new QLineEdit(page);
    mobile->setPlaceholderText(QStringLiteral("+37499123456"));
    mobile->setValidator(orvo::makeMobileValidator(mobile));
    auto* email = new QLineEdit(QStringLiteral("anna@example.am"), page);
    auto* bad = new QLineEdit(QStringLiteral("anna@example"), page);
    bad->setProperty("invalid", true);
    auto* combo = new QComboBox(page);
    combo->addItems({QStringLiteral("Հայերեն"), QStringLiteral("English"), QStringLiteral("Русский")});
    inputs->addWidget(mobile);
    inputs->addWidget(email);
    inputs->addWidget(bad);
    inputs->addWidget(combo);
    column->addLayout(inputs);

    auto* row = new QHBoxLayout;
    row->setSpacing(18);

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
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    cardLayout->addWidget(progress);
    cardLayout->addStretch();
    row->addWidget(card, 1);

    auto* table = new QTableWidget(3, 3, page);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Total")});
    const QStringList names = {QStringLiteral("Անի Հակոբյան"), QStringLiteral("Иван Петров"), QStringLiteral("Jane Doe")};
    for (int r = 0; r < 3; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(names[r]));
        table->setItem(r, 1, new QTableWidgetItem(QStringLiteral("paid")));
        table->setItem(r, 2, new QTableWidgetItem(QStringLiteral("1,234.50 AMD")));
    }
    table->selectRow(1);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* tableCard = new QFrame(page);
    tableCard->setProperty("surface", QStringLiteral("card"));
    auto* tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setContentsMargins(1, 1, 1, 1);
    auto* tabs = new QTabBar(tableCard);
    tabs->addTab(QStringLiteral("Table"));
    tabs->addTab(QStringLiteral("Cards"));
    tableLayout->addWidget(tabs);
    tableLayout->addWidget(table);
    row->addWidget(tableCard, 2);

    auto* side = new QVBoxLayout;
    auto* menu = new QMenu(page);
    menu->addAction(orvo::icons::icon(QStringLiteral("edit"), orvo::Token::muted), QStringLiteral("Edit"));
    menu->addAction(orvo::icons::icon(QStringLiteral("content_copy"), orvo::Token::muted), QStringLiteral("Copy"));
    menu->addSeparator();
    menu->addAction(orvo::icons::icon(QStringLiteral("delete"), orvo::Token::muted), QStringLiteral("Delete"))->setEnabled(false);
    menu->ensurePolished();
    menu->adjustSize();
    auto* menuShot = new QLabel(page);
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
    notes->setMaximumHeight(80);
    side->addWidget(notes);
    side->addStretch();
    row->addLayout(side, 1);

    column->addLayout(row, 1);
    return page;
}

struct Page {
    QString name;
    // Renders the page into <dir>/<file>.png.
    std::function<bool(const QString& dir, const QString& file)> render;
};

QList<Page> pages()
{
    return {
        {QStringLiteral("spinner"),
         [](const QString& dir, const QString& file) {
             // The state before the sign-in status is known.
             orvo::AppState::resetForTesting();
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, file);
         }},
        {QStringLiteral("placeholder"),
         [](const QString& dir, const QString& file) {
             orvo::AppState::resetForTesting();
             orvo::spawn(orvo::AppState::instance().init());
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, file);
         }},
        {QStringLiteral("style-gallery"),
         [](const QString& dir, const QString& file) {
             std::unique_ptr<QWidget> gallery(styleGallery());
             return save(gallery.get(), dir, file);
         }},
    };
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvo_screens <out-dir> [--theme NAME ...] [page ...]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QStringList wanted;
    QStringList themes;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--theme")) {
            if (++i >= argc) {
                std::fprintf(stderr, "--theme needs a theme name\n");
                return 2;
            }
            const QString name = QString::fromLocal8Bit(argv[i]);
            if (orvo::themeByName(name).name != name) {
                std::fprintf(stderr, "unknown theme: %s\n", qPrintable(name));
                return 2;
            }
            themes << name;
        } else {
            wanted << arg;
        }
    }

    orvo::platform::Registry::registerPreferences(std::make_unique<orvo::platform::MemoryPreferenceStore>());
    orvo::platform::Registry::registerSecureStore(std::make_unique<orvo::platform::MemorySecureStore>());

    int failures = 0;
    const QStringList passes = themes.isEmpty() ? QStringList{QString()} : themes;
    for (const QString& theme : passes) {
        if (!theme.isEmpty()) {
            // The saved choice, as the signed-in state reads it at start, and the tokens now.
            orvo::Prefs::setThemeName(theme);
            orvo::applyAppTheme(theme, false);
        }
        for (const Page& page : pages()) {
            if (!wanted.isEmpty() && !wanted.contains(page.name))
                continue;
            const QString file = theme.isEmpty() ? page.name : page.name + QLatin1Char('-') + theme;
            if (!page.render(out, file))
                ++failures;
        }
    }
    orvo::platform::Registry::reset();
    return failures == 0 ? 0 : 1;
}
