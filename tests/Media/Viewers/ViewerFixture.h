#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/TicketsFixture.h"

// Two tickets in tickets_a and the attachment module of the weigh tickets over them, as the
// ticket screens make it.
class ViewerFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            GTEST_SKIP() << "no loopback server";
        makeTicketModule();
        openTickets();
        for (int gross : {40000, 41000}) {
            query()->append();
            field("gross")->setAsInteger(gross);
            field("tare")->setAsInteger(15000);
            query()->post();
            serials << field("serial_number")->asInteger();
        }
        attachments.reset(Ui::Create<TDMAttachment>(nullptr));
        attachments->TableName = "tickets_a";
        attachments->SetSerialNumber(serials.at(0));
    }
    void TearDown() override
    {
        attachments.reset();
        FreeAttachmentEventAlerter();
        TicketsFixture::TearDown();
    }
    void addAttachment(int serial, const QString &type, const QVariant &bytes, const QString &source = QString())
    {
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data, source_file_name) VALUES (:s, :t, :d, :f)",
                      {serial, type, bytes, source.isEmpty() ? QVariant() : QVariant(source)});
    }

    QList<int> serials;
    std::unique_ptr<TDMAttachment> attachments;
};

// Plays the operator in the pop-up menus that open from now on, one step per menu in order: each
// step sees the menu and may choose one of its entries; a menu whose step chose none is closed.
class MenuSteps {
public:
    explicit MenuSteps(QList<std::function<void(QMenu *)>> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || menu == m_last || m_steps.isEmpty())
                return;
            m_last = menu;
            const auto step = m_steps.takeFirst();
            ++done;
            menu->setProperty("chosen", false);
            step(menu);
            if (!menu->property("chosen").toBool())
                menu->close();
        });
        m_timer.start(20);
    }
    int done = 0;

    // The entries' texts, " (disabled)" after those that cannot be chosen.
    static QStringList texts(const QMenu *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
        return texts;
    }
    // Runs the entry once this step is over (what it opens is played by the next steps), then
    // closes the menu.
    static void choose(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() != text)
                continue;
            menu->setProperty("chosen", true);
            QTimer::singleShot(0, menu, [menu, action] {
                action->trigger();
                menu->close();
            });
            return;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

private:
    QList<std::function<void(QMenu *)>> m_steps;
    QPointer<QMenu> m_last;
    QTimer m_timer;
};
