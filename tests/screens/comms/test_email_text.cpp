// The e-mail inbox's text rules without a server: the cleaned preview of a row, the address
// split of To and CC, the reply subject, what a reply starts with, and the letters the compose
// sheet keeps back (with the body it sends otherwise).

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"

#include "screens/comms/compose_state.h"
#include "screens/comms/email_text.h"
#include "screens/comms/email_thread_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

EmailAccount account(qint64 id, bool active = true, QString smtp = QStringLiteral("smtp.example"))
{
    EmailAccount a;
    a.id = id;
    a.emailAddress = QStringLiteral("box%1@example.com").arg(id);
    a.isActive = active;
    if (!smtp.isEmpty())
        a.smtpHost = smtp;
    return a;
}

// Leaves every other field at its default. Passing std::nullopt as messageId makes a message that
// has no id to answer.
EmailMessage message(QString direction, QString from, std::optional<QString> messageId)
{
    EmailMessage m;
    m.direction = std::move(direction);
    m.fromAddress = std::move(from);
    m.messageId = std::move(messageId);
    return m;
}

}  // namespace

// Most tests here come in pairs: a slot ending in _data fills a table, and QtTest runs the slot of
// the same name once for each row. The columns are fetched by name and type, so an addColumn and
// its QFETCH must change together.
class EmailTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so no row sees state left by another. English is
    // set because texts such as "To / Subject" are compared literally.
    void init()
    {
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // The preview column is a QVariant so that an invalid one can stand for a missing preview,
    // which a plain QString could not tell from an empty one.
    void cleanPreview_data()
    {
        QTest::addColumn<QVariant>("preview");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("missing") << QVariant() << QString();
        // The bracketed link goes with its brackets, even with spaces inside them, and the bare
        // link goes too. Only white space is left, and it is trimmed to nothing.
        QTest::newRow("links and spaces only") << QVariant(QStringLiteral(" [ https://a.example/x ]  http://b.example/y \n"))
                                               << QString();
        // Taking out both links leaves a run of spaces between the words and more at the end; the
        // runs collapse to one space and the end is trimmed, giving "Hello world".
        QTest::newRow("words around links") << QVariant(QStringLiteral("Hello [https://a.example/x] world   https://b.example"))
                                            << QStringLiteral("Hello world");
        QTest::newRow("a bracket that holds no link stays") << QVariant(QStringLiteral("[draft] ready"))
                                                            << QStringLiteral("[draft] ready");
        // Two line breaks and a tab in a row become a single space, so the text fits on one line
        // of the inbox.
        QTest::newRow("line breaks and tabs") << QVariant(QStringLiteral("Բարև\n\n\tՁեզ"))
                                              << QStringLiteral("Բարև Ձեզ");
        QTest::newRow("not a link without a scheme") << QVariant(QStringLiteral("see www.example.am"))
                                                     << QStringLiteral("see www.example.am");
    }
    void cleanPreview()
    {
        QFETCH(QVariant, preview);
        QFETCH(QString, cleaned);
        // Turns the invalid variant into std::nullopt, so the "missing" row tests the absent case
        // and not an empty string.
        const std::optional<QString> given = preview.isValid() ? std::optional(preview.toString()) : std::nullopt;
        QCOMPARE(email_text::cleanPreview(given), cleaned);
    }

    void rowSecondLineAndAvatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("letter");
        // The preview is cleaned before it is joined, so the bracketed link leaves only "Hi" after
        // the dash. The letter is the upper-case form of the name's first one, for Cyrillic as
        // well.
        QTest::newRow("name and preview") << "ирина" << "i@example.ru" << "Hi [https://x.example]" << "ирина — Hi" << "И";
        // The cleaned preview is empty, so the dash is left out too. With no name, the address
        // supplies both the line and the letter.
        QTest::newRow("links only: the sender alone") << "" << "a@example.com" << "https://x.example " << "a@example.com" << "A";
        QTest::newRow("neither name nor address") << "" << "" << "" << "?" << "?";
    }
    void rowSecondLineAndAvatar()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, preview);
        QFETCH(QString, line);
        QFETCH(QString, letter);
        // Goes through fromJson, so the row is built from the JSON field names and not from struct
        // members set by hand.
        const EmailThread thread = EmailThread::fromJson(
            {{"thread_id", "t"}, {"last_from_name", name}, {"last_from_address", address}, {"preview", preview}});
        QCOMPARE(EmailThreadRow::secondLine(thread), line);
        QCOMPARE(EmailThreadRow::avatarLetter(thread), letter);
    }

    // The rules in order of work: split at commas and semicolons, trim each part, keep the parts
    // that hold an @. The order of the input is kept.
    void splitAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("both separators, an empty part and a word")
            << " a@x.am ; b@y.ru,, nobody " << QStringList{"a@x.am", "b@y.ru"};
        QTest::newRow("words only") << "anna, petros" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        // One @ is all a part needs, so even a lone "@" passes. Callers that need well-formed or
        // unique addresses can't rely on this function for that.
        QTest::newRow("duplicates stay, no other check") << "a@x,a@x;@" << QStringList{"a@x", "a@x", "@"};
    }
    void splitAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, addresses);
        QCOMPARE(email_text::splitAddresses(text), addresses);
    }

    void replySubject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("reply");
        QTest::newRow("already a reply") << "Re: Prices" << "Re: Prices";
        QTest::newRow("no space after the colon") << "Re:Prices" << "Re:Prices";
        // The check for an existing prefix is case-sensitive: "RE:" doesn't count as "Re:", so a
        // second prefix is put in front.
        QTest::newRow("other letter case") << "RE: Prices" << "Re: RE: Prices";
        QTest::newRow("plain") << "Գնացուցակ" << "Re: Գնացուցակ";
        // The prefix is added to an empty subject as well, and its trailing space stays.
        QTest::newRow("empty") << "" << "Re: ";
    }
    void replySubject()
    {
        QFETCH(QString, subject);
        QFETCH(QString, reply);
        QCOMPARE(email_text::replySubject(subject), reply);
    }

    // To and inReplyTo are chosen separately: the first looks for an inbound message, the second
    // takes the last message whatever its direction.
    void replyPrefill_data()
    {
        QTest::addColumn<QList<EmailMessage>>("messages");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QVariant>("inReplyTo");
        const QString mid = QStringLiteral("<m2@x>");
        QTest::newRow("nothing loaded: the thread's last sender, no in_reply_to")
            << QList<EmailMessage>{} << "last@thread.example" << QVariant();
        // Three messages, the last one ours: the reply goes to second@x, the latest inbound
        // sender, but answers <m2@x>, the id of our own letter, which is the end of the thread.
        QTest::newRow("the last inbound sender; the last message's id")
            << QList<EmailMessage>{message("inbound", "first@x", QStringLiteral("<m0@x>")),
                                   message("inbound", "second@x", QStringLiteral("<m1@x>")),
                                   message("outbound", "us@x", mid)}
            << "second@x" << QVariant(mid);
        // With no inbound message to take a sender from, To falls back to the thread's
        // last_from_address, while the id still comes from the outbound message.
        QTest::newRow("only outbound: the thread's last sender")
            << QList<EmailMessage>{message("outbound", "us@x", mid)} << "last@thread.example" << QVariant(mid);
        QTest::newRow("a last message without an id")
            << QList<EmailMessage>{message("inbound", "a@x", std::nullopt)} << "a@x" << QVariant();
    }
    void replyPrefill()
    {
        QFETCH(QList<EmailMessage>, messages);
        QFETCH(QString, to);
        QFETCH(QVariant, inReplyTo);
        // The same thread serves every row. Its id holds a slash and a space to show that it is
        // carried over unchanged, and its last sender is the fallback that two rows expect.
        const EmailThread thread = EmailThread::fromJson({{"thread_id", "a/b c"},
                                                          {"email_account_id", 7},
                                                          {"subject", "Order"},
                                                          {"last_from_address", "last@thread.example"}});
        const email_text::ReplyPrefill reply = email_text::replyPrefill(thread, messages);
        QCOMPARE(reply.to, to);
        QCOMPARE(reply.subject, QStringLiteral("Re: Order"));
        QCOMPARE(reply.threadId, QStringLiteral("a/b c"));
        QCOMPARE(reply.accountId, std::optional<qint64>(7));
        // Compares presence first, so the optional is dereferenced below only when it holds a
        // value.
        QCOMPARE(reply.inReplyTo.has_value(), inReplyTo.isValid());
        if (inReplyTo.isValid())
            QCOMPARE(*reply.inReplyTo, inReplyTo.toString());
        // A reply is titled so only with a message id to answer.
        ComposeState state({{account(1)}, reply.accountId, reply.to, reply.subject, reply.inReplyTo, reply.threadId});
        // The thread id is set in every row, so this also shows that a thread id alone doesn't
        // make the letter a reply.
        QCOMPARE(state.isReply(), inReplyTo.isValid());
    }

    void sendersAndTheChosenMailbox()
    {
        // Account 1 is inactive and account 2 has no SMTP host, so only 3 and 4 can send, and they
        // stay in this order.
        const QList<EmailAccount> all{account(1, false), account(2, true, QString()), account(3), account(4)};
        const QList<EmailAccount> senders = email_text::senders(all);
        QCOMPARE(senders.size(), 2);
        QCOMPARE(senders.at(0).id, 3);
        // The thread's mailbox cannot send: the first that can is chosen.
        QCOMPARE(ComposeState({senders, 1, {}, {}, {}, {}}).accountId(), 3);
        // A wanted mailbox that is among the senders is kept, even when it isn't the first. With
        // no wish at all, the first sender is taken, as in the next check.
        QCOMPARE(ComposeState({senders, 4, {}, {}, {}, {}}).accountId(), 4);
        QCOMPARE(ComposeState({senders, std::nullopt, {}, {}, {}, {}}).accountId(), 3);
        EmailAccount labelled = account(5);
        labelled.accountLabel = QStringLiteral("Sales");
        // A label is shown with the address in parentheses; without one the address stands alone.
        QCOMPARE(email_text::accountName(labelled), QStringLiteral("Sales (box5@example.com)"));
        QCOMPARE(email_text::accountName(account(6)), QStringLiteral("box6@example.com"));
    }

    // Each row breaks one rule and keeps the other fields valid, so a refusal can be put down to
    // that rule.
    void lettersKeptBack_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("subject");
        // splitAddresses drops both words, which leaves the letter without a recipient.
        QTest::newRow("no address with an @") << "anna, petros" << "" << "Hi";
        QTest::newRow("subject of spaces") << "a@x.am" << "" << "   ";
        // The part holds an @, so the address split alone would keep it. It is refused for the
        // line break inside, because a line break ends a header line in a mail.
        QTest::newRow("CR LF in a To part") << "a@x.am\r\nBcc: spy@evil.example" << "" << "Hi";
        QTest::newRow("LF in a CC part") << "a@x.am" << "b@y.am\nc@z.am" << "Hi";
        // Trimming removes white space only at the ends, so a tab in the middle needs a check of
        // its own.
        QTest::newRow("tab inside the subject") << "a@x.am" << "" << "Hi\tthere";
        // The NUL is joined on as a QChar, because a QString made from a plain C string ends at
        // the first NUL.
        QTest::newRow("NUL inside the subject") << "a@x.am" << "" << QStringLiteral("Hi") + QChar(0) + "x";
        // U+2028 is a line break in Unicode but lies outside the ASCII control characters, so a
        // check of that range alone would miss it.
        QTest::newRow("line separator in the subject") << "a@x.am" << "" << QStringLiteral("Hi") + QChar(0x2028) + "x";
    }
    void lettersKeptBack()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, subject);
        // The input carries no CC field, so CC is set on the state afterwards.
        ComposeState state({{account(1)}, {}, to, subject, {}, {}});
        state.cc = cc;
        // An empty optional is the sign that the letter must not go out.
        QVERIFY(!state.sendBody());
        QCOMPARE(ComposeState::invalidText(), QStringLiteral("To / Subject"));
    }

    void bodyOfASend_data()
    {
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QVariant>("inReplyTo");
        QTest::addColumn<QVariant>("threadId");
        QTest::addColumn<QByteArray>("json");
        // The keys cc, in_reply_to and thread_id are left out altogether when there is nothing to
        // put in them; they are not sent as null or as an empty list.
        QTest::newRow("new letter, no cc")
            << "" << QVariant() << QVariant()
            << QByteArray(R"({"email_account_id":1,"to":["a@x.am","b@y.ru"],"subject":"Hi","body_text":"  two\nlines  "})");
        QTest::newRow("reply with cc")
            << " c@z.am ;" << QVariant(QStringLiteral("<m1@x>")) << QVariant(QStringLiteral("a/b c"))
            << QByteArray(R"({"email_account_id":1,"to":["a@x.am","b@y.ru"],"cc":["c@z.am"],"subject":"Hi",)"
                          R"("body_text":"  two\nlines  ","in_reply_to":"<m1@x>","thread_id":"a/b c"})");
    }
    void bodyOfASend()
    {
        QFETCH(QString, cc);
        QFETCH(QVariant, inReplyTo);
        QFETCH(QVariant, threadId);
        QFETCH(QByteArray, json);
        // No mailbox is chosen, so account 1 is used. The lone "x" is dropped from To and the
        // subject is trimmed to "Hi".
        ComposeInput input{{account(1)}, {}, QStringLiteral("a@x.am; b@y.ru, x"), QStringLiteral("  Hi "), {}, {}};
        if (inReplyTo.isValid())
            input.inReplyTo = inReplyTo.toString();
        if (threadId.isValid())
            input.threadId = threadId.toString();
        ComposeState state(input);
        state.cc = cc;
        // Unlike the subject, the body keeps its outer spaces and its line break, as the expected
        // JSON shows.
        state.bodyText = QStringLiteral("  two\nlines  ");
        const std::optional<OrderedJsonObject> body = state.sendBody();
        QVERIFY(body);
        // Compares bytes, so the order of the keys is part of the check as well as their values.
        QCOMPARE(body->toJson(), json);
    }
};

QTEST_MAIN(EmailTextTest)
#include "test_email_text.moc"
