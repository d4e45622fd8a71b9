// The small views: clamped text, avatars, pills, stat cards, and the little controls (chip,
// badge, segmented switch, expandable card).

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/elided_button.h"
#include "widgets/views/badge.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/fit_text.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/keyed_widgets.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"
#include "widgets/views/wrap_button.h"
#include "widgets/views/wrap_check_box.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTextDocument>
#include <QToolTip>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// What a reader sees in the tool tip on show: its text as the tip's label draws it.
QString shownToolTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->objectName() != QLatin1String("qtooltip_label") || !label->isVisible())
            continue;
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!rich)
            return label->text();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    return QStringLiteral("(no tool tip shown)");
}

// Hovers `widget` at `pos` the way the platform asks for a tip.
void askToolTip(QWidget* widget, QPoint pos)
{
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
}

}  // namespace

class SmallViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void clampText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        const QString a30 = QString(30, QLatin1Char('a'));
        const QString a20 = QString(20, QLatin1Char('a'));
        QTest::newRow("cut back to a space at 30") << a30 + QLatin1Char(' ') + QString(29, QLatin1Char('b')) << 40 << a30 << true;
        QTest::newRow("a space at 20 is too far back") << a20 + QLatin1Char(' ') + QString(39, QLatin1Char('b')) << 40
                                                       << a20 + QLatin1Char(' ') + QString(19, QLatin1Char('b')) << true;
        QTest::newRow("exactly the limit") << QString(40, QLatin1Char('x')) << 40 << QString(40, QLatin1Char('x')) << false;
        QTest::newRow("blanks around are not counted") << QStringLiteral("  short  ") << 5 << "short" << false;
        QTest::newRow("empty") << "   " << 40 << "—" << false;
        QTest::newRow("trailing blanks of the cut go") << QStringLiteral("abc   defghijklmnop") << 5 << "abc" << true;
    }

    void clampText()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        const ClampedText result = orvo::clampText(text, maxChars);
        QCOMPARE(result.shown, shown);
        QCOMPARE(result.cut, cut);
    }

    // What a row may measure of a text from outside: its head, never half a character.
    void boundForDisplay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString face = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("short enough") << QStringLiteral("abcde") << QStringLiteral("abcde");
        QTest::newRow("exactly the bound") << QStringLiteral("abcdef") << QStringLiteral("abcdef");
        QTest::newRow("cut") << QStringLiteral("abcdefgh") << QStringLiteral("abcdef…");
        QTest::newRow("a pair at the bound") << QStringLiteral("abcd") + face << QStringLiteral("abcd") + face;
        QTest::newRow("a pair across the bound goes") << QStringLiteral("abcde") + face + QStringLiteral("z")
                                                      << QStringLiteral("abcde…");
    }

    void boundForDisplay()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ui::boundForDisplay(text, 6), shown);
    }

    void clampTextOpensTheWholeTextOnlyWhenCut()
    {
        auto window = test::makeWindow();
        const QString whole = QStringLiteral("Call back after 14:00 about the corporate gift boxes for the new year");
        auto* cut = new ClampText(whole, 40, window.get());
        auto* plain = new ClampText(QStringLiteral("Short note"), 40, window.get());
        cut->setGeometry(10, 10, 400, 24);
        plain->setGeometry(10, 40, 400, 24);
        cut->show();
        plain->show();
        QCOMPARE(plain->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(plain, Qt::LeftButton);
        QCoreApplication::processEvents();  // whatever the click queued has run
        QVERIFY(!ModalLayer::topmost(window.get()));

        QCOMPARE(cut->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        auto* label = layer->findChild<QLabel*>(QStringLiteral("clampTextWhole"));
        QCOMPARE(label->text(), whole);
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(layer->panel()->width() <= 460);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("clampTextOk")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void initialsAvatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<qint64>("hash");  // -1: not pinned
        QTest::addColumn<int>("index");    // -1: not pinned
        QTest::newRow("blank") << "  " << "?" << qint64(-1) << -1;
        QTest::newRow("empty: hash 1") << "" << "?" << qint64(1) << 1;
        QTest::newRow("abc") << "abc" << "A" << qint64(756227931) << 3;
        QTest::newRow("A") << "A" << "A" << qint64(33620976) << 0;
        QTest::newRow("two words of three") << "anna  maria petrosyan" << "AM" << qint64(-1) << -1;
        QTest::newRow("Armenian") << "Անի Հակոբյան" << "ԱՀ" << qint64(-1) << -1;
        QTest::newRow("Russian, lower case") << "иван петров" << "ИП" << qint64(-1) << -1;
        QTest::newRow("no-break space") << "anna\u00A0petrosyan" << "AP" << qint64(-1) << -1;
        QTest::newRow("ideographic and thin spaces") << "\u3000anna\u2009maria\u2009p" << "AM" << qint64(-1) << -1;
        QTest::newRow("tab and line break") << "anna\t\nmaria" << "AM" << qint64(-1) << -1;
    }

    void initialsAvatar()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(qint64, hash);
        QFETCH(int, index);
        QCOMPARE(InitialsAvatar::initialsOf(name), initials);
        if (hash >= 0)
            QCOMPARE(qint64(InitialsAvatar::nameHash(name)), hash);
        QVERIFY(InitialsAvatar::nameHash(name) < (1u << 30));
        QVERIFY(InitialsAvatar::nameHash(name) != 0);
        if (index >= 0)
            QCOMPARE(InitialsAvatar::colourIndex(name), index);
        static const QRgb colours[] = {0x3B82F6, 0x8B5CF6, 0xEC4899, 0xF59E0B, 0x10B981, 0x06B6D4};
        InitialsAvatar avatar(name);
        QCOMPARE(avatar.colour().rgb(), QColor(colours[InitialsAvatar::colourIndex(name)]).rgb());
        QCOMPARE(avatar.sizeHint(), QSize(34, 34));
    }

    void avatarHashesTheUntrimmedName()
    {
        QVERIFY(InitialsAvatar::nameHash(QStringLiteral("abc ")) != InitialsAvatar::nameHash(QStringLiteral("abc")));
    }

    void avatarKeepsALetterOutsideTheBasicPlaneWhole()
    {
        const QString name = QString::fromUcs4(U"\U0001D4D0lpha beta");
        QCOMPARE(InitialsAvatar::initialsOf(name), QString::fromUcs4(U"\U0001D4D0") + QStringLiteral("B"));
    }

    void statusPills_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<QRgb>("rgb");
        QTest::newRow("paid: green, translated") << "paid" << i18n::tr(QStringLiteral("rec.paid")) << false << QRgb(0x22C55E);
        QTest::newRow("open: accent, translated") << "open" << i18n::tr(QStringLiteral("rec.open")) << true << QRgb(0);
        QTest::newRow("unknown key: accent, the key") << "archived" << "archived" << true << QRgb(0);
        QTest::newRow("refunded: violet") << "refunded" << i18n::tr(QStringLiteral("rec.refunded")) << false << QRgb(0x8B5CF6);
        QTest::newRow("unpaid: grey") << "unpaid" << "unpaid" << false << QRgb(0x6B7280);
    }

    void statusPills()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(bool, accent);
        QFETCH(QRgb, rgb);
        const PillStyle style = statusPillStyle(key);
        QCOMPARE(style.label, label);
        QVERIFY(style.dot);
        QCOMPARE(style.colour.rgb(), accent ? T::accent().rgb() : QColor(rgb).rgb());
        std::unique_ptr<Pill> pill(statusPill(key));
        QCOMPARE(pill->label(), label);
        QCOMPARE(pill->colour().rgb(), style.colour.rgb());
    }

    // Every status a record or a scheduled action may be in reads in the language, none as its key.
    void statusLabelsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("in progress, English") << "en" << "in_progress" << "In progress";
        QTest::newRow("in progress, Armenian") << "hy" << "in_progress" << QStringLiteral("Ընթացքում");
        QTest::newRow("in progress, Russian") << "ru" << "in_progress" << QStringLiteral("В работе");
        QTest::newRow("pending, Armenian") << "hy" << "pending" << QStringLiteral("Սպասման մեջ");
    }
    void statusLabelsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, label);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        QCOMPARE(statusLabel(key), label);
        QCOMPARE(statusPillStyle(key).label, label);
    }

    // A status word agrees with the noun it describes where the language needs it; a status the
    // noun has no word of its own for reads as any record's, and an unknown one as its key.
    void statusLabelsAgreeWithTheirNoun_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("report active, ru") << "ru" << "rpt.st." << "active" << QStringLiteral("Активен");
        QTest::newRow("report paused, ru") << "ru" << "rpt.st." << "paused" << QStringLiteral("Приостановлен");
        QTest::newRow("report draft, ru") << "ru" << "rpt.st." << "draft" << QStringLiteral("Черновик");
        QTest::newRow("plan past due, ru") << "ru" << "plan.st." << "past_due" << QStringLiteral("Просрочен");
        QTest::newRow("plan trial, ru") << "ru" << "plan.st." << "trial" << QStringLiteral("Пробный период");
        QTest::newRow("plan active, hy") << "hy" << "plan.st." << "active" << QStringLiteral("Ակտիվ");
        QTest::newRow("report active, en") << "en" << "rpt.st." << "active" << "Active";
        QTest::newRow("unknown") << "ru" << "rpt.st." << "archived" << "archived";
    }
    void statusLabelsAgreeWithTheirNoun()
    {
        QFETCH(QString, language);
        QFETCH(QString, family);
        QFETCH(QString, key);
        QFETCH(QString, label);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        QCOMPARE(statusLabelOf(family, key), label);
    }

    // A server code reads through its kind's words in the language, in its meaning's colour; one the
    // kind does not know shows as itself, neutral, never as another code's meaning.
    void codesReadThroughTheirKind_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("rgb");
        const int pbx = int(CodeKind::PbxConnection);
        const int mailbox = int(CodeKind::MailboxConnection);
        const int channel = int(CodeKind::ChannelConnection);
        const int call = int(CodeKind::CallStatus);
        QTest::newRow("pbx connected, ru") << "ru" << pbx << "connected" << QStringLiteral("Подключён") << kSuccessRgb;
        QTest::newRow("pbx error, en") << "en" << pbx << "error" << "Error" << kErrorRgb;
        QTest::newRow("mailbox disconnected, en") << "en" << mailbox << "disconnected" << "Disconnected" << kNeutralRgb;
        QTest::newRow("channel error, hy") << "hy" << channel << "error" << QStringLiteral("Սխալ") << kErrorRgb;
        QTest::newRow("channel expired, en") << "en" << channel << "expired" << "Expired" << kWarningRgb;
        QTest::newRow("call no answer, ru") << "ru" << call << "no_answer" << QStringLiteral("Нет ответа") << kWarningRgb;
        QTest::newRow("call cancelled, en") << "en" << call << "cancelled" << "Cancelled" << kNeutralRgb;
        QTest::newRow("unknown call code") << "ru" << call << "transferred" << "transferred" << kNeutralRgb;
        QTest::newRow("another kind's code") << "en" << pbx << "no_answer" << "no_answer" << kNeutralRgb;
        QTest::newRow("the owner's role, ru") << "ru" << int(CodeKind::AccountRole) << "author" << QStringLiteral("Владелец")
                                              << T::accent().rgb();
        QTest::newRow("a yearly cycle, ru") << "ru" << int(CodeKind::BillingCycle) << "year" << QStringLiteral("год") << kNeutralRgb;
        QTest::newRow("a call's urgency, ru") << "ru" << int(CodeKind::CallUrgency) << "high" << QStringLiteral("Высокая") << kErrorRgb;
        QTest::newRow("a task's priority, hy") << "hy" << int(CodeKind::TaskPriority) << "low" << QStringLiteral("Ցածր") << kNeutralRgb;
        QTest::newRow("a call's sentiment, en") << "en" << int(CodeKind::CallSentiment) << "positive" << "Positive" << kSuccessRgb;
        QTest::newRow("an urgency only priorities know") << "en" << int(CodeKind::CallUrgency) << "urgent" << "urgent" << kNeutralRgb;
        QTest::newRow("a role of the company's own") << "hy" << int(CodeKind::AccountRole) << "operator" << "operator" << kNeutralRgb;
        const int platform = int(CodeKind::Platform);
        QTest::newRow("a network by its name, ru") << "ru" << platform << "facebook" << "Facebook" << kNeutralRgb;
        QTest::newRow("a meeting, hy") << "hy" << platform << "meeting" << QStringLiteral("Հանդիպում") << kNeutralRgb;
        QTest::newRow("the site's chat, ru") << "ru" << platform << "website_chat" << QStringLiteral("Чат на сайте") << kNeutralRgb;
        QTest::newRow("a network the program does not know") << "ru" << platform << "icq" << "icq" << kNeutralRgb;
        QTest::newRow("a lead, ru") << "ru" << int(CodeKind::ContactType) << "lead" << QStringLiteral("Лид") << kNeutralRgb;
        QTest::newRow("a customer, hy") << "hy" << int(CodeKind::ContactType) << "customer" << QStringLiteral("Հաճախորդ") << kNeutralRgb;
        QTest::newRow("an image, ru") << "ru" << int(CodeKind::MediaType) << "image" << QStringLiteral("Изображение") << kNeutralRgb;
        QTest::newRow("a transfer in, ru") << "ru" << int(CodeKind::MovementType) << "transfer_in"
                                           << QStringLiteral("Приход по перемещению") << kNeutralRgb;
        QTest::newRow("a receipt, hy") << "hy" << int(CodeKind::MovementType) << "receive" << QStringLiteral("Մուտք") << kNeutralRgb;
        QTest::newRow("a movement the program does not know") << "ru" << int(CodeKind::MovementType) << "write_off" << "write_off"
                                                               << kNeutralRgb;
        QTest::newRow("a refund in the log, ru") << "ru" << int(CodeKind::ActivityType) << "transaction_refunded"
                                                 << QStringLiteral("Возврат по транзакции") << kNeutralRgb;
    }
    void codesReadThroughTheirKind()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QRgb, rgb);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        const PillStyle style = codePillStyle(CodeKind(kind), code);
        QCOMPARE(style.label, label);
        QCOMPARE(codeLabel(CodeKind(kind), code), label);
        QCOMPARE(style.colour.rgb(), QColor(rgb).rgb());
    }

    // A keyed list keeps the view of every key that stays, in the new order, makes views only
    // for new keys and lets the others go after the current event.
    void keyedWidgetsKeepTheirViews()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* lead = new QLabel(QStringLiteral("lead"), &host);
        column->addWidget(lead);
        KeyedWidgets views(column, 1);
        int made = 0;
        const auto make = [&](const QStringList& keys) {
            views.update(keys, [&](int i) {
                ++made;
                auto* label = new QLabel(keys.at(i));
                label->setObjectName(keys.at(i));
                return label;
            });
        };
        make({"a", "b", "c"});
        QCOMPARE(made, 3);
        const QPointer<QWidget> a = views.view("a");
        const QPointer<QWidget> b = views.view("b");
        const QPointer<QWidget> c = views.view("c");
        make({"b", "a", "d", "b"});
        QCOMPARE(made, 4);
        QCOMPARE(views.keys(), (QStringList{"b", "a", "d"}));
        QCOMPARE(views.view("a"), a.data());
        QCOMPARE(views.view("b"), b.data());
        QVERIFY(!views.view("c"));
        QVERIFY(c && c->isHidden());  // gone from the layout, deleted later
        QCOMPARE(column->itemAt(0)->widget(), lead);
        QStringList order;
        for (int i = 1; i < column->count(); ++i)
            order << column->itemAt(i)->widget()->objectName();
        QCOMPARE(order, (QStringList{"b", "a", "d"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c);
        views.clear();
        QCOMPARE(column->count(), 1);
    }

    void accentPillsFollowTheTheme()
    {
        std::unique_ptr<Pill> pill(statusPill(QStringLiteral("in_progress")));
        applyAppTheme(QStringLiteral("forest"), false);
        QCOMPARE(pill->colour().rgb(), QColor(0x10B981).rgb());
        applyAppTheme(QStringLiteral("light"), false);
        QCOMPARE(pill->colour().rgb(), QColor(0x3B82F6).rgb());
    }

    void recordStatusPill_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("rgb");  // 0: the accent
        QTest::newRow("configured name and colour") << QJsonObject{{"status_name", "Packing"}, {"status_color", "#0a0"}, {"status", "paid"}}
                                                    << "Packing" << QRgb(0x00AA00);
        QTest::newRow("a colour that does not read") << QJsonObject{{"status_name", "Packing"}, {"status_color", "green"}} << "Packing" << QRgb(0);
        QTest::newRow("no name: the status key") << QJsonObject{{"status", "failed"}} << i18n::tr(QStringLiteral("rec.failed")) << QRgb(0xEF4444);
        QTest::newRow("no name, no status: pending") << QJsonObject{} << i18n::tr(QStringLiteral("rec.pending")) << QRgb(0xF59E0B);
    }

    void recordStatusPill()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, label);
        QFETCH(QRgb, rgb);
        const PillStyle style = recordStatusPillStyle(record);
        QCOMPARE(style.label, label);
        QCOMPARE(style.colour.rgb(), rgb == 0 ? T::accent().rgb() : QColor(rgb).rgb());
        std::unique_ptr<Pill> pill(orvo::recordStatusPill(record));
        QCOMPARE(pill->label(), label);
        QCOMPARE(pill->colour().rgb(), style.colour.rgb());
    }

    void recordStatusColorsTable()
    {
        const auto table = recordStatusColors();
        QCOMPARE(table.size(), 24);
        QCOMPARE(table.first().first, QStringLiteral("pending"));
        QCOMPARE(table.last().first, QStringLiteral("in_progress"));
        QCOMPARE(table.last().second.rgb(), T::accent().rgb());
        QVERIFY(!recordStatusColor(QStringLiteral("archived")));
    }

    void pillSizeFollowsItsContent()
    {
        const QFont base;
        const QSize withDot = Pill::sizeFor(QStringLiteral("Paid"), true, base);
        const QSize withoutDot = Pill::sizeFor(QStringLiteral("Paid"), false, base);
        QCOMPARE(withDot.width() - withoutDot.width(), 11);  // a 6-pixel dot and 5 of space
        QCOMPARE(withDot.height(), QFontMetrics(Pill::pillFont(base)).height() + 8);
    }

    void statCardsColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("columns");
        QTest::newRow("4 cards below 720") << 719 << 4 << 2;
        QTest::newRow("4 cards at 720") << 720 << 4 << 3;
        QTest::newRow("4 cards at 960") << 960 << 4 << 4;
        QTest::newRow("4 cards very wide") << 3000 << 4 << 4;
        QTest::newRow("5 cards at 2000") << 2000 << 5 << 5;
        QTest::newRow("narrow still 2") << 200 << 3 << 2;
    }

    void statCardsColumns()
    {
        QFETCH(int, width);
        QFETCH(int, cards);
        QFETCH(int, columns);
        QCOMPARE(StatCardsRow::columnsFor(width, cards), columns);
    }

    void statCardsRowLaysOutItsGrid()
    {
        QList<StatCard> cards;
        for (int i = 0; i < 4; ++i)
            cards.append({QStringLiteral("Label %1").arg(i), QString::number(i * 1000), QStringLiteral("people"), QColor(0x3B82F6)});
        StatCardsRow row(cards);
        QCOMPARE(row.heightForWidth(700), 2 * 76 + 10);
        QCOMPARE(row.heightForWidth(1000), 76);
        row.resize(700, row.heightForWidth(700));
        row.show();
        const QList<QWidget*> views = row.findChildren<QWidget*>(QStringLiteral("statCard"));
        QCOMPARE(views.size(), 4);
        QCOMPARE(views[2]->geometry().top(), 86);
        QCOMPARE(views[1]->geometry().left(), views[0]->width() + 10);
        QCOMPARE(views[0]->height(), 76);
    }

    // New figures replace the cards in place: one card per figure, laid out for the width.
    void statCardsRowTakesNewCards()
    {
        StatCardsRow row({{QStringLiteral("Runs"), QStringLiteral("0"), QStringLiteral("people"), QColor(0x3B82F6)}});
        row.resize(1000, row.heightForWidth(1000));
        row.show();
        QList<StatCard> cards;
        for (int i = 0; i < 4; ++i)
            cards.append({QStringLiteral("Label %1").arg(i), QString::number(i * 7), QStringLiteral("people"), QColor(0x3B82F6)});
        row.setCards(cards);
        QCOMPARE(row.cards().size(), 4);
        QTRY_COMPARE(row.findChildren<QWidget*>(QStringLiteral("statCard")).size(), 4);
        QStringList values;
        for (const FitText* value : row.findChildren<FitText*>(QStringLiteral("statValue"))) {
            QVERIFY(value->isVisible());
            values.append(value->text());
        }
        QCOMPARE(values, (QStringList{"0", "7", "14", "21"}));
        const QList<QWidget*> views = row.findChildren<QWidget*>(QStringLiteral("statCard"));
        QCOMPARE(views[3]->geometry().left(), 3 * (views[0]->width() + 10));
    }

    // In a narrow row a figure that two cards side by side would cut puts the cards in one row
    // that scrolls sideways (not one under another, which would take the page's height); short
    // figures keep two columns at the same width.
    void statCardsRowGivesUpAColumnRatherThanCutAFigure()
    {
        const auto rowOf = [](const QString& figure) {
            return QList<StatCard>{{QStringLiteral("Revenue"), figure, QStringLiteral("payments"), QColor(0x22C55E)},
                                   {QStringLiteral("Orders"), QStringLiteral("326"), QStringLiteral("shopping_cart"), QColor(0x8B5CF6)}};
        };
        const int width = 300;
        StatCardsRow wide(rowOf(QStringLiteral("18,450,000,000.00 AMD")));
        QVERIFY(wide.minimumSizeHint().width() <= width);
        wide.resize(width, wide.heightForWidth(width));
        wide.show();
        QCOMPARE(wide.columns(), 1);
        QVERIFY(wide.isStripAt(width));
        QVERIFY(wide.heightForWidth(width) < 2 * 76);
        const QList<QWidget*> views = wide.findChildren<QWidget*>(QStringLiteral("statCard"));
        QCOMPARE(views.size(), 2);
        QCOMPARE(views.at(1)->y(), views.at(0)->y());
        QCOMPARE(views.at(1)->x(), views.at(0)->width() + 10);
        auto* strip = wide.findChild<QScrollArea*>(QStringLiteral("statCardsArea"));
        QVERIFY(ui::scrollsSideways(strip));
        QVERIFY(strip->horizontalScrollBar()->maximum() > 0);
        for (const FitText* value : wide.findChildren<FitText*>(QStringLiteral("statValue")))
            QVERIFY2(!value->isCut(), qPrintable(value->text()));

        StatCardsRow shortFigures(rowOf(QStringLiteral("42")));
        shortFigures.resize(width, shortFigures.heightForWidth(width));
        shortFigures.show();
        QCOMPARE(shortFigures.columns(), 2);
        QCOMPARE(shortFigures.heightForWidth(width), 76);
    }

    // A caption too long for its card wraps, whole, and its row grows for it; a caption word wider
    // than a card of two columns takes the row down to one (a word is never cut).
    void statCardCaptionWraps()
    {
        const QString caption = QStringLiteral("Orders waiting for a delivery address confirmation");
        StatCardsRow row({{caption, QStringLiteral("12"), QStringLiteral("people"), QColor(0x3B82F6)},
                          {QStringLiteral("Paid"), QStringLiteral("3"), QStringLiteral("payments"), QColor(0x22C55E)}});
        row.resize(480, row.heightForWidth(480));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.columns(), 2);
        QVERIFY(row.heightForWidth(480) > StatCardsRow::kCardHeight);
        const QList<QLabel*> labels = row.findChildren<QLabel*>(QStringLiteral("statLabel"));
        QCOMPARE(labels.size(), 2);
        for (const QLabel* label : labels) {
            QVERIFY(label->wordWrap());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY2(label->heightForWidth(label->width()) <= label->height() + 1, qPrintable(label->text()));
        }
        QVERIFY(labels.at(0)->text() == caption || labels.at(1)->text() == caption);

        StatCardsRow longWord({{QStringLiteral("Acknowledgements"), QStringLiteral("1"), QStringLiteral("people"), QColor(0x3B82F6)},
                               {QStringLiteral("Paid"), QStringLiteral("3"), QStringLiteral("payments"), QColor(0x22C55E)}});
        longWord.resize(300, longWord.heightForWidth(300));
        longWord.show();
        QCOMPARE(longWord.columns(), 1);
        for (const QLabel* label : longWord.findChildren<QLabel*>(QStringLiteral("statLabel")))
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text().section(QLatin1Char(' '), 0, 0)) <= label->contentsRect().width(), qPrintable(label->text()));
    }

    void fitTextShrinksToItsWidth()
    {
        QFont font;
        font.setPointSizeF(20);
        FitText text(QStringLiteral("1,234,567,890.00 AMD"), font);
        const int natural = text.sizeHint().width();
        QCOMPARE(text.fittedFont(natural + 10).pointSizeF(), 20.0);
        const QFont small = text.fittedFont(natural / 2);
        QVERIFY(small.pointSizeF() < 20.0);
        QVERIFY(QFontMetrics(small).horizontalAdvance(text.text()) <= natural / 2 + 1);
    }

    // A wrapping check box reads its label as a check box does: a name with "&" given as "&&"
    // shows and measures as one "&", so it keeps to one line where that fits.
    void wrapCheckBoxShowsALiteralAmpersand()
    {
        const QString shown = QStringLiteral("Tom & Jerry");
        WrapCheckBox tick(ui::literalAmpersands(shown));
        WrapCheckBox twice(ui::literalAmpersands(QStringLiteral("Tom && Jerry")));
        const WrapCheckBox bare;
        const QFontMetrics metrics = tick.fontMetrics();
        const int oneLine = tick.heightForWidth(1 << 16);
        // Given the width it asks for, the label stays on one line.
        QCOMPARE(tick.heightForWidth(tick.sizeHint().width()), oneLine);
        QCOMPARE(twice.heightForWidth(twice.sizeHint().width()), oneLine);
        // "&&" takes the room of one "&": the label with two of them is one "&" wider.
        QVERIFY(std::abs(twice.sizeHint().width() - tick.sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('&'))) <= 2);
        QVERIFY(tick.sizeHint().width() < bare.sizeHint().width() + metrics.horizontalAdvance(ui::literalAmpersands(shown)));
        // Narrowed to its longest word, it wraps rather than cuts.
        QVERIFY(tick.minimumSizeHint().width() >= bare.sizeHint().width() + metrics.horizontalAdvance(QStringLiteral("Jerry")));
        QVERIFY(tick.heightForWidth(tick.minimumSizeHint().width()) > oneLine);
    }

    void badgeCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero hides") << 0 << false << "0";
        QTest::newRow("five") << 5 << true << "5";
        QTest::newRow("ninety-nine") << 99 << true << "99";
        QTest::newRow("over ninety-nine") << 100 << true << "99+";
    }

    void badgeCounts()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QWidget host;
        host.resize(40, 40);
        host.show();
        Badge* badge = Badge::attachTo(&host, count);
        QCOMPARE(badge->isVisible(), shown);
        QCOMPARE(Badge::countText(count), text);
        if (shown)
            QCOMPARE(badge->geometry().right(), host.width() - 1);
        host.resize(80, 40);
        QTRY_COMPARE(badge->geometry().right(), host.width() - 1);
    }

    void segmentedSwitchChoosesByClickAndKeys()
    {
        SegmentedSwitch segmented({QStringLiteral("Table"), QStringLiteral("Grid"), QStringLiteral("Cards")});
        segmented.resize(segmented.sizeHint());
        segmented.show();
        QSignalSpy changed(&segmented, &SegmentedSwitch::currentChanged);
        QCOMPARE(segmented.currentIndex(), 0);
        QTest::mouseClick(&segmented, Qt::LeftButton, Qt::NoModifier, segmented.segmentRect(2).center());
        QCOMPARE(segmented.currentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(&segmented, Qt::LeftButton, Qt::NoModifier, segmented.segmentRect(2).center());
        QCOMPARE(changed.count(), 1);  // choosing the chosen one is no change
        QTest::keyClick(&segmented, Qt::Key_Left);
        QCOMPARE(segmented.currentIndex(), 1);
        QTest::keyClick(&segmented, Qt::Key_Right);
        QTest::keyClick(&segmented, Qt::Key_Right);
        QCOMPARE(segmented.currentIndex(), 2);  // stays at the last
        QCOMPARE(changed.count(), 3);

        // Short of room: equal segments that fill the width exactly, still hit by clicks.
        QVERIFY(segmented.leastRowWidth() < segmented.sizeHint().width());
        segmented.resize((segmented.leastRowWidth() + segmented.sizeHint().width()) / 2, segmented.height());
        QCOMPARE(segmented.segmentRect(0).width(), segmented.segmentRect(1).width());
        QCOMPARE(segmented.segmentRect(0).left(), 1);
        QCOMPARE(segmented.segmentRect(2).right(), segmented.width() - 2);
        QCOMPARE(segmented.segmentRect(1).left(), segmented.segmentRect(0).right() + 1);
        QTest::mouseClick(&segmented, Qt::LeftButton, Qt::NoModifier, segmented.segmentRect(1).center());
        QCOMPARE(segmented.currentIndex(), 1);
    }

    void segmentedSwitchShowsWholeLabelsAtItsNaturalWidth_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("en") << QStringList{QStringLiteral("Paid"), QStringLiteral("Partial"), QStringLiteral("Pay later")};
        QTest::newRow("hy") << QStringList{QStringLiteral("Վճարված"), QStringLiteral("Մասնակի"), QStringLiteral("Վճարել ավելի ուշ")};
        QTest::newRow("ru") << QStringList{QStringLiteral("Оплачено"), QStringLiteral("Частично"), QStringLiteral("Оплатить позже")};
    }

    void segmentedSwitchShowsWholeLabelsAtItsNaturalWidth()
    {
        QFETCH(QStringList, labels);
        SegmentedSwitch segmented(labels);
        segmented.resize(segmented.sizeHint());
        // The text is cut the way the switch paints it: to its segment less the side padding.
        const QFontMetrics fm(ui::sizedFont(segmented.font(), 13.5, QFont::DemiBold));
        for (int i = 0; i < labels.size(); ++i) {
            const int room = segmented.segmentRect(i).width() - 2 * 16;
            QCOMPARE(fm.elidedText(labels.at(i), Qt::ElideRight, room), labels.at(i));
        }
    }

    // A switch at the top of a column of `holder` that leaves it the rest of the height.
    static SegmentedSwitch* switchAtopColumn(const QStringList& labels, QWidget& holder)
    {
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto* segmented = new SegmentedSwitch(labels, &holder);
        column->addWidget(segmented);
        column->addStretch(1);
        return segmented;
    }

    // Short of its natural width the switch wraps a label rather than cutting it: down to its least
    // width every label shows whole, the switch growing in height instead.
    void segmentedSwitchWrapsLabelsShortOfRoom_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("en") << QStringList{QStringLiteral("Visual"), QStringLiteral("HTML source"), QStringLiteral("Preview")};
        QTest::newRow("hy") << QStringList{QStringLiteral("Վճարված"), QStringLiteral("Մասնակի"), QStringLiteral("Վճարել ավելի ուշ")};
        QTest::newRow("ru") << QStringList{QStringLiteral("Оплачено"), QStringLiteral("Частично"), QStringLiteral("Оплатить позже")};
    }

    void segmentedSwitchWrapsLabelsShortOfRoom()
    {
        QFETCH(QStringList, labels);
        QWidget holder;
        SegmentedSwitch* segmented = switchAtopColumn(labels, holder);
        const int least = segmented->leastRowWidth();
        QVERIFY(least < segmented->sizeHint().width());
        QVERIFY(segmented->minimumSizeHint().width() < least);
        holder.resize(least, 200);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QCOMPARE(segmented->width(), least);
        QVERIFY(segmented->height() > segmented->sizeHint().height());
        int right = 0;
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(!segmented->isLabelCut(i), qPrintable(labels.at(i)));
            right = segmented->segmentRect(i).right();
        }
        QCOMPARE(right, segmented->width() - 2);
        // At its natural width it is one line high again.
        holder.resize(segmented->sizeHint().width(), 200);
        QTRY_COMPARE(segmented->height(), segmented->sizeHint().height());
    }

    // Narrower than its longest words side by side, the switch stacks its segments, each the
    // whole width, without cutting a label; clicks and Up/Down still choose.
    void segmentedSwitchStacksSegmentsShortOfRoomForTheirWords_data() { segmentedSwitchWrapsLabelsShortOfRoom_data(); }

    void segmentedSwitchStacksSegmentsShortOfRoomForTheirWords()
    {
        QFETCH(QStringList, labels);
        QWidget holder;
        SegmentedSwitch* segmented = switchAtopColumn(labels, holder);
        segmented->setFillsWidth(true);
        const int least = segmented->minimumSizeHint().width();
        holder.resize(least, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QCOMPARE(segmented->width(), least);
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(!segmented->isLabelCut(i), qPrintable(labels.at(i)));
            QCOMPARE(segmented->segmentRect(i).left(), 1);
            QCOMPARE(segmented->segmentRect(i).width(), least - 2);
            if (i > 0)
                QCOMPARE(segmented->segmentRect(i).top(), segmented->segmentRect(i - 1).bottom() + 1);
        }
        QCOMPARE(segmented->segmentRect(labels.size() - 1).bottom(), segmented->height() - 2);
        QTest::mouseClick(segmented, Qt::LeftButton, Qt::NoModifier, segmented->segmentRect(2).center());
        QCOMPARE(segmented->currentIndex(), 2);
        segmented->setFocus();
        QTest::keyClick(segmented, Qt::Key_Up);
        QCOMPARE(segmented->currentIndex(), 1);
        QTest::keyClick(segmented, Qt::Key_Down);
        QCOMPARE(segmented->currentIndex(), 2);
        // With room for the words side by side the segments stand in one row again.
        holder.resize(segmented->sizeHint().width(), 400);
        QTRY_COMPARE(segmented->segmentRect(1).top(), segmented->segmentRect(0).top());
    }

    // A pill's label is the program's word: beside a text that may be cut, the pill keeps its
    // whole width; one let elide (outside text) gives way instead.
    void pillKeepsItsWholeLabelUnlessLetElide_data()
    {
        QTest::addColumn<bool>("elides");
        QTest::newRow("status") << false;
        QTest::newRow("outside text") << true;
    }

    void pillKeepsItsWholeLabelUnlessLetElide()
    {
        QFETCH(bool, elides);
        QWidget row;
        auto* line = new QHBoxLayout(&row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* name = new ElidedLabel(QStringLiteral("A rather long customer name that has to give way"), &row);
        line->addWidget(name, 1);
        auto* pill = new Pill(QStringLiteral("In progress"), Token::accent, true, &row);
        pill->setElides(elides);
        line->addWidget(pill);
        QCOMPARE(ui::elidesText(pill), elides);
        QCOMPARE(pill->minimumSizeHint().width() < pill->sizeHint().width(), elides);
        row.resize(pill->sizeHint().width() / 2 + 40, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(pill->width() >= pill->sizeHint().width(), !elides);
        if (!elides)
            QVERIFY(name->isCut());
    }

    // A busy button in a dialog's button row wraps its long label onto a second line in a narrow
    // window rather than cutting it, and keeps that size while its ring turns.
    void busyButtonWrapsItsLabelInAButtonRow()
    {
        QWidget holder;
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        auto* save = new BusyButton(QStringLiteral("Պահպանել համապատասխանեցումը"));
        column->addWidget(ui::buttonRow({cancel, save}, &holder));
        column->addStretch(1);
        QVERIFY(save->minimumSizeHint().width() < save->sizeHint().width());
        const int narrow = (save->minimumSizeHint().width() + save->sizeHint().width()) / 2;
        holder.resize(narrow, 200);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(!ui::elidesText(save));
        QVERIFY(save->width() <= narrow);
        QVERIFY(save->height() > cancel->height());
        QVERIFY(!save->isCut());
        const QSize wrapped = save->size();
        const QSize least = save->minimumSizeHint();
        save->setBusy(true);
        QCOMPARE(save->heightForWidth(wrapped.width()), wrapped.height());
        QCOMPARE(save->minimumSizeHint(), least);
        save->setBusy(false);
        holder.resize(save->sizeHint().width() + cancel->sizeHint().width() + 8, 200);
        QTRY_COMPARE(save->height(), cancel->height());
    }

    // A box of the program's own entries never cuts them: short of room for its entry on one line
    // it wraps it onto more, down to its longest word, and grows in height; a box of names gives
    // way down to a few letters.
    void comboBoxOfOwnWordsWrapsItsEntry()
    {
        ElidedComboBox combo;
        combo.addItems({QStringLiteral("Low"), QStringLiteral("Company (visible to everyone)")});
        QVERIFY(ui::elidesText(&combo));
        QVERIFY(!combo.hasHeightForWidth());
        const int names = combo.minimumSizeHint().width();
        combo.setElides(false);
        QVERIFY(!ui::elidesText(&combo));
        QVERIFY(combo.hasHeightForWidth());
        QVERIFY(combo.minimumSizeHint().width() > names);
        combo.setCurrentIndex(1);
        const int least = combo.minimumSizeHint().width();
        QVERIFY(least < combo.sizeHint().width());
        const int oneLine = combo.heightForWidth(combo.sizeHint().width());
        QCOMPARE(oneLine, combo.sizeHint().height());
        QVERIFY(combo.heightForWidth(least) > oneLine);
        combo.resize(least, combo.heightForWidth(least));
        QVERIFY(!combo.isCut());
        QCOMPARE(combo.shownText(), combo.currentText());
        // Held to one line at that width, it is cut (a layout that ignores its height).
        combo.resize(least, oneLine);
        QVERIFY(combo.isCut());
        // Its shortest entry needs one line.
        combo.setCurrentIndex(0);
        QVERIFY(!combo.isCut());
    }

    // A box of the program's own words in a layout grows with the entry picked: a longer one
    // wraps onto more lines, a shorter one gives the height back; the entries a model adds or
    // renames later count as well.
    void comboBoxOfOwnWordsGrowsAfterAPick()
    {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* combo = new ElidedComboBox(&page);
        combo->setElides(false);
        combo->addItems({QStringLiteral("Low"), QStringLiteral("Planned action")});
        column->addWidget(combo);
        column->addStretch(1);
        const int longer = combo->fontMetrics().horizontalAdvance(QStringLiteral("Planned action"));
        // Room for "Planned" but not for both words.
        page.resize(combo->minimumSizeHint().width() + longer / 4 + column->contentsMargins().left() * 2, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int oneLine = combo->height();
        combo->setCurrentIndex(1);
        QTRY_VERIFY(combo->height() > oneLine);
        QVERIFY(!combo->isCut());
        combo->setCurrentIndex(0);
        QTRY_COMPARE(combo->height(), oneLine);
        // The model renames the entry shown.
        combo->setItemText(0, QStringLiteral("Planned action"));
        QTRY_VERIFY(combo->height() > oneLine);
        QVERIFY(!combo->isCut());
        // A view that fills the box from its state blocks its signals: the box still grows.
        combo->setItemText(0, QStringLiteral("Low"));
        QTRY_COMPARE(combo->height(), oneLine);
        {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(1);
        }
        QTRY_VERIFY(combo->height() > oneLine);
        QVERIFY(!combo->isCut());
    }

    // Whoever sets a tool tip, it shows its text as it is; only a tip marked as the program's own
    // markup is drawn as such.
    void toolTipsShowTheirTextLiterally_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        const QString markup = QStringLiteral("R&D <b>bold</b> <img src=\"file:///etc/hostname\"> &amp; more");
        QTest::newRow("a widget's tip") << "widget" << markup << markup;
        QTest::newRow("a tip that starts with a tag") << "widget" << "<i>Q3</i> report" << "<i>Q3</i> report";
        QTest::newRow("plain text stays as Qt shows it") << "widget" << "R&D &amp; co" << "R&D &amp; co";
        QTest::newRow("a cut label's whole text") << "elided" << markup << markup;
        QTest::newRow("a tab's tip") << "tab" << markup << markup;
        QTest::newRow("the program's own markup") << "formatted" << "<b>bold</b> text" << "bold text";
    }
    void toolTipsShowTheirTextLiterally()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        QWidget* target = nullptr;
        QPoint at;
        if (kind == QLatin1String("elided")) {
            auto* label = new ElidedLabel(tip, &box);
            column->addWidget(label);
            box.resize(80, 60);
            target = label;
        } else if (kind == QLatin1String("tab")) {
            auto* bar = new QTabBar(&box);
            bar->addTab(QStringLiteral("Files"));
            bar->setTabToolTip(0, tip);
            column->addWidget(bar);
            target = bar;
        } else {
            auto* button = new QPushButton(QStringLiteral("Open"), &box);
            button->setToolTip(tip);
            if (kind == QLatin1String("formatted"))
                ui::markFormattedToolTip(button);
            column->addWidget(button);
            target = button;
        }
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        if (auto* bar = qobject_cast<QTabBar*>(target))
            at = bar->tabRect(0).center();
        else
            at = target->rect().center();
        if (auto* label = qobject_cast<ElidedLabel*>(target))
            QVERIFY(label->isCut());
        askToolTip(target, at);
        QCOMPARE(shownToolTip(), shown);
        QToolTip::hideText();
    }

    void elidedLabelCutsItsOneLine()
    {
        const QString text = QStringLiteral("to avoid duplicate sends <b>twice</b>");
        ElidedLabel label(text);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        label.resize(label.sizeHint());
        label.show();
        QCOMPARE(label.text(), text);
        QVERIFY(!label.isCut());
        // It never asks for more room than it has, so a narrow row can hold it.
        QVERIFY(label.minimumSizeHint().width() < 30);
        label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
        QVERIFY(label.isCut());
        QVERIFY(label.text().endsWith(QStringLiteral("…")));
        QVERIFY(text.startsWith(label.text().chopped(1)));
        QCOMPARE(label.fullText(), text);
    }

    // A label filled while off screen (pages are built hidden) is cut for the width it has once
    // shown, also when showing it changes no size and so sends no resize.
    void elidedLabelFilledOffScreenIsCutWhenShown()
    {
        const QString longText = QStringLiteral("Orders waiting for a delivery address confirmation");
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        auto* label = new ElidedLabel(QString(), &box);
        column->addWidget(label);
        box.resize(120, 60);
        label->setFullText(longText);
        QCOMPARE(label->text(), longText);  // nothing to cut for before it has its width
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(label->isCut());
        QVERIFY(label->text().endsWith(QStringLiteral("…")));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), longText);

        label->setFullText(QStringLiteral("Paid"));
        QVERIFY(!label->isCut());
        QCOMPARE(label->toolTip(), QString());

        const int width = label->width();
        label->hide();
        label->setFullText(longText);
        label->show();
        QCOMPARE(label->width(), width);
        QVERIFY(label->isCut());
        QCOMPARE(label->toolTip(), longText);
    }

    // The size hint measures the whole text once, and again after the text or the font changes.
    void elidedLabelSizeHintFollowsTextAndFont()
    {
        ElidedLabel label(QStringLiteral("Paid"));
        const int shortHint = label.sizeHint().width();
        QCOMPARE(label.sizeHint().width(), shortHint);
        label.setFullText(QStringLiteral("Paid in full, with the receipt"));
        const int longHint = label.sizeHint().width();
        QVERIFY(longHint > shortHint);
        QFont bigger = label.font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        label.setFont(bigger);
        QVERIFY(label.sizeHint().width() > longHint);
        QCOMPARE(label.sizeHint().width() - 1 - 2 * label.margin(),
                 QFontMetrics(bigger).horizontalAdvance(QStringLiteral("Paid in full, with the receipt")));
    }

    // A page's title is the program's own text: where the bar is too narrow for it, it takes a
    // second line with every word whole; where it fits, it keeps its one line.
    void pageTitleWrapsWhereItDoesNotFit_data()
    {
        QTest::addColumn<double>("room");  // the title's room, as a share of the text's width
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 1.6 << 1;
        QTest::newRow("narrow") << 0.7 << 2;
    }
    void pageTitleWrapsWhereItDoesNotFit()
    {
        QFETCH(double, room);
        QFETCH(int, lines);
        const QString text = QStringLiteral("Subscription cancellation history");
        QWidget page;
        const PageFrame frame = buildPageFrame(&page, QStringLiteral("spinner"));
        frame.title->setFullText(text);
        page.ensurePolished();
        frame.title->ensurePolished();  // the title's style sets its font
        const int textWidth = frame.title->fontMetrics().horizontalAdvance(text);
        // What the bar holds besides the title: its margins, the refresh button and the gap.
        const QMargins bar = frame.bar->contentsMargins();
        const int besides = bar.left() + bar.right() + frame.bar->spacing() + frame.refresh->sizeHint().width();
        page.resize(besides + int(textWidth * room), 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(int(frame.title->text().count(QLatin1Char('\n'))) + 1, lines);
        QVERIFY(!frame.title->isCut());
        QCOMPARE(frame.title->toolTip(), QString());
        // Every word is there, only broken between lines.
        QCOMPARE(frame.title->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), text);
        const int lineHeight = frame.title->fontMetrics().lineSpacing();
        QVERIFY(frame.title->height() >= lines * lineHeight);
        QVERIFY(frame.title->height() < (lines + 1) * lineHeight);
        for (const QString& line : frame.title->text().split(QLatin1Char('\n')))
            QVERIFY(frame.title->fontMetrics().horizontalAdvance(line) <= frame.title->contentsRect().width());
    }

    // A title of the program's own whose words do not fit its two lines at the label's font (a
    // word wider than the line, or three long words) is drawn a little smaller, every word whole
    // on its line; only past the least size is it cut, whole in its tool tip.
    void titleDrawnSmallerRatherThanBrokenOrCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("room");  // the label's width, as a share of `measure`'s width
        QTest::addColumn<QString>("measure");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("cut");
        const QString twoWords = QStringLiteral("Չեղարկել բաժանորդագրությունը");
        const QString longWord = QStringLiteral("բաժանորդագրությունը");
        const QString threeWords = QStringLiteral("Генерация изображения с помощью AI");
        QTest::newRow("fits its lines") << twoWords << 1.05 << longWord << false << false;
        QTest::newRow("one word wider than the line") << twoWords << 0.92 << longWord << true << false;
        QTest::newRow("three lines of words") << threeWords << 0.56 << threeWords << true << false;
        QTest::newRow("past the least size") << twoWords << 0.5 << longWord << true << true;
    }
    void titleDrawnSmallerRatherThanBrokenOrCut()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        QFETCH(QString, measure);
        QFETCH(bool, smaller);
        QFETCH(bool, cut);
        ElidedLabel label(text);
        label.setFont(ui::sizedFont(label.font(), 16, QFont::Bold));
        label.setTitleWrap();
        const int width = int(QFontMetrics(label.font()).horizontalAdvance(measure) * room);
        label.resize(width, label.heightForWidth(width));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_COMPARE(label.isCut(), cut);
        QCOMPARE(label.drawnFont().pointSizeF() < label.font().pointSizeF(), smaller);
        QVERIFY(label.drawnFont().pointSizeF() >= label.font().pointSizeF() * 0.75);
        const QStringList lines = label.text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() <= ElidedLabel::kTitleLines);
        QCOMPARE(label.toolTip(), cut ? text : QString());
        if (cut)
            return;
        // Broken only between words, and every line within the width in the font it is drawn in.
        QCOMPARE(lines.join(QLatin1Char(' ')), text);
        const QStringList words = text.split(QLatin1Char(' '));
        for (const QString& line : lines) {
            for (const QString& word : line.split(QLatin1Char(' ')))
                QVERIFY2(words.contains(word), qPrintable(line));
            QVERIFY(QFontMetrics(label.drawnFont()).horizontalAdvance(line) <= label.contentsRect().width());
        }
        // Its height is that of its lines in the font they are drawn in.
        QCOMPARE(label.heightForWidth(width), int(lines.size()) * QFontMetrics(label.drawnFont()).lineSpacing());
    }

    // A button sizes its label by what the theme really puts around it: a least width the theme
    // gives buttons is not padding. A wrapping label takes one line where it fits one; a cut
    // caption is whole at the width that fits it, and one of the program's own is never cut.
    void buttonsMeasureTheThemesPadding()
    {
        QWidget holder;
        auto* column = new QVBoxLayout(&holder);
        const QString label = QStringLiteral("Կրկին ուղարկել արշավը");
        auto* wrap = new WrapButton(label, &holder);
        wrap->setStyleSheet(QStringLiteral("padding: 4px 6px; min-width: 260px;"));
        column->addWidget(wrap);
        auto* caption = new ElidedButton;
        caption->setStyleSheet(QStringLiteral("padding: 4px 6px;"));
        caption->setIcon(icons::icon(QStringLiteral("calendar_today"), Token::muted));
        caption->setIconSize(QSize(18, 18));
        caption->setCaption(label);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        const int textWidth = wrap->fontMetrics().horizontalAdvance(label);
        // Wide enough for the label and its 2 x 6 px of padding, and for the least width.
        const int oneLine = std::max(300, textWidth + 40);
        const int lineHeight = wrap->fontMetrics().height();
        QVERIFY(wrap->heightForWidth(oneLine) < 2 * lineHeight);
        QVERIFY(wrap->heightForWidth(oneLine) >= lineHeight);
        caption->show();
        caption->resize(textWidth + 12 + 18 + 4 + 8, caption->sizeHint().height());
        QCOMPARE(caption->text(), label);
        QCOMPARE(caption->toolTip(), QString());
        caption->resize(textWidth / 2, caption->sizeHint().height());
        QVERIFY(caption->text().endsWith(QStringLiteral("…")));
        QCOMPARE(caption->toolTip(), label);
        caption->setCuts(false);
        QCOMPARE(caption->minimumSizeHint().width(), caption->sizeHint().width());
        QVERIFY(caption->sizeHint().width() >= textWidth + 12 + 18 + 4);
        QVERIFY(!ui::elidesText(caption));
        delete caption;
    }

    void expandableCardTogglesItsBody()
    {
        auto* body = new QLabel(QStringLiteral("Details"));
        ExpandableCard card(QStringLiteral("Delivery"), body);
        card.show();
        QSignalSpy toggled(&card, &ExpandableCard::expandedChanged);
        QVERIFY(!body->isVisible());
        QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("expandableHeader")), Qt::LeftButton);
        QVERIFY(card.isExpanded());
        QVERIFY(body->isVisible());
        QTest::keyClick(card.findChild<QWidget*>(QStringLiteral("expandableHeader")), Qt::Key_Space);
        QVERIFY(!body->isVisible());
        QCOMPARE(toggled.count(), 2);
    }

    // A card without a body to show: no chevron, no focus, and neither a click nor a key opens it.
    void expandableCardThatCannotOpen()
    {
        auto* body = new QLabel(QStringLiteral("Details"));
        ExpandableCard card(QStringLiteral("Run"), body);
        card.setExpandable(false);
        card.setTitleTone(QStringLiteral("danger"));
        card.show();
        QSignalSpy toggled(&card, &ExpandableCard::expandedChanged);
        auto* header = card.findChild<ClickableRow*>(QStringLiteral("expandableHeader"));
        QTest::mouseClick(header, Qt::LeftButton);
        QTest::keyClick(header, Qt::Key_Space);
        card.setExpanded(true);
        QVERIFY(!card.isExpanded());
        QVERIFY(!body->isVisible());
        QCOMPARE(toggled.count(), 0);
        QCOMPARE(header->focusPolicy(), Qt::NoFocus);
        QVERIFY(!card.findChild<QLabel*>(QStringLiteral("expandableChevron"))->isVisible());
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("expandableTitle"))->property("tone").toString(), QStringLiteral("danger"));
        card.setExpandable(true);
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(card.isExpanded());
        QCOMPARE(header->focusPolicy(), Qt::StrongFocus);
    }

    void chipIsAStyledCheckableButton()
    {
        Chip chip(QStringLiteral("Leads"), QStringLiteral("person"));
        QCOMPARE(chip.property("chip").toBool(), true);
        QVERIFY(!chip.icon().isNull());
        chip.setCheckable(true);
        chip.show();
        QTest::mouseClick(&chip, Qt::LeftButton);
        QVERIFY(chip.isChecked());
    }
};

QTEST_MAIN(SmallViewsTest)
#include "test_small_views.moc"
