#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Print/PrintServer.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Printers/CupsScheduler.h"
#include "support/Fakes/UnreachableServer.h"
#include "support/QStringPrinter.h"

// The print server as a station finds it when a ticket is to print, and why the ticket then does
// not print, as the station's words put it after a colon: a computer where no printer was ever
// set up (no print server named, none holding printers here), this computer's own print server
// stopped (it has held printers, and nothing answers), a print server set up and switched off
// (it refuses the connection), and one that takes the connection and never answers.
enum class PrintServerState { NoneSetUp, StoppedHere, SwitchedOff, Hangs };

inline constexpr PrintServerState PrintServerStates[] = {PrintServerState::NoneSetUp, PrintServerState::StoppedHere,
                                                         PrintServerState::SwitchedOff, PrintServerState::Hangs};

// A scheduler of the test's own with the queue as its default, made once the one before has
// gone: each names itself for the process as it starts, and takes its name away as it goes.
inline void StartSchedulerAfresh(std::unique_ptr<CupsScheduler> &scheduler, const QString &queue)
{
    scheduler.reset();
    scheduler = std::make_unique<CupsScheduler>();
    ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
    ASSERT_TRUE(scheduler->addQueue(queue, true)) << scheduler->error().toStdString();
}

// How long a station took from the driver's tap to the answer, as the driver waits: told at once
// where no print server is set up and as soon as the connection is refused; only a print server
// that takes the connection and says nothing is waited for, and for no less than the question's
// wait, so that one slow to answer is not given up early.
inline void ExpectToldInTime(PrintServerState state, qint64 elapsedMs)
{
    if (state == PrintServerState::Hangs) {
        EXPECT_GE(elapsedMs, Print::PrintServer::AnswerWaitMs - 500) << "a silent print server was given up early";
        EXPECT_LT(elapsedMs, Print::PrintServer::AnswerWaitMs + 20000) << "a silent print server was waited for past the wait";
    } else {
        EXPECT_LT(elapsedMs, 3000) << "the driver waited for a print server that had answered";
    }
}

inline const char *PrintServerStateName(PrintServerState state)
{
    switch (state) {
    case PrintServerState::NoneSetUp:
        return "none set up";
    case PrintServerState::StoppedHere:
        return "stopped here";
    case PrintServerState::SwitchedOff:
        return "switched off";
    case PrintServerState::Hangs:
        return "hangs";
    }
    return "";
}

// Puts the scheduler of the test (the one named for the process) in the state, with the
// program's own list of printers (the one it reads from the print server), and gives the reason
// the site is to read; the default print server is put back when it ends.
class PrintServerAs {
public:
    PrintServerAs(CupsScheduler &scheduler, PrintServerState state)
    {
        Report::SetReportPrinterSource(Report::PrintServerPrinterNames);
        // The computer's own print server keeps its printers in the folder named so: none here.
        qputenv("CUPS_SERVERROOT", QFile::encodeName(m_root.path()));
        switch (state) {
        case PrintServerState::NoneSetUp:
            qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            m_reason = QStringLiteral("no printer is set up on this computer");
            break;
        case PrintServerState::StoppedHere: {
            QFile printers(QDir(m_root.path()).filePath(QStringLiteral("printers.conf")));
            EXPECT_TRUE(printers.open(QIODevice::WriteOnly)) << "the printers of this computer";
            printers.write("<Printer Yard_Printer>\n</Printer>\n");
            printers.close();
            qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            m_reason = QStringLiteral("the print server of this computer is not running");
            break;
        }
        case PrintServerState::SwitchedOff: {
            // The station is pointed at a port that refuses for as long as the test holds it: the
            // port the ended scheduler freed may be given to another test's server beside this one,
            // which would answer in its stead.
            m_refusing = std::make_unique<RefusingLoopbackPort>();
            EXPECT_NE(m_refusing->port(), 0) << "a loopback port of the test's own";
            m_server = qgetenv("CUPS_SERVER");
            const QByteArray refusing = "127.0.0.1:" + QByteArray::number(m_refusing->port());
            qputenv("CUPS_SERVER", refusing);
            cupsSetServer(refusing.constData());
            scheduler.goAway();
            m_reason = QStringLiteral("the print server %1 cannot be reached").arg(Print::PrintServer::Name());
            break;
        }
        case PrintServerState::Hangs:
            m_reason = QStringLiteral("the print server %1 did not answer").arg(Print::PrintServer::Name());
            scheduler.pause();
            break;
        }
    }
    ~PrintServerAs()
    {
        qunsetenv("CUPS_SERVERROOT");
        if (m_refusing) {
            if (m_server.isEmpty())
                qunsetenv("CUPS_SERVER");
            else
                qputenv("CUPS_SERVER", m_server);
            cupsSetServer(m_server.isEmpty() ? nullptr : m_server.constData());
        }
    }
    PrintServerAs(const PrintServerAs &) = delete;
    PrintServerAs &operator=(const PrintServerAs &) = delete;

    QString reason() const { return m_reason; }

private:
    QTemporaryDir m_root;
    QString m_reason;
    std::unique_ptr<RefusingLoopbackPort> m_refusing;
    QByteArray m_server;
};
