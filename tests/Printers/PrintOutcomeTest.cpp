// What a ticket's print became, in the words every screen tells it with.
#include <gtest/gtest.h>

#include "Reports/Printers/PrintOutcome.h"

namespace {

// One call on the outcome. The text is the file for Pdf and the wording for Reason; Printed and
// Previewed leave it at its empty default.
struct Step {
    enum What { Printed, Pdf, Previewed, Reason } what;
    const char *text = "";
};

struct Case {
    const char *name;
    std::vector<Step> steps;
    const char *sentence;
};

// Pins the ranking of results: paper wins over a reason, a PDF over a reason or a preview, and
// reasons are told only where nothing was printed, filed or previewed. The reasons keep the order
// of their first appearance, joined by semicolons, so three reasons with one repeated give two.
// With no steps at all the sentence still gives a reason of its own.
TEST(PrintOutcome, TheSentenceSaysWhatBecameOfThePrint)
{
    const Case cases[] = {
        {"paper", {{Step::Printed}}, "Ticket 7 has been printed."},
        {"paper on one row, a reason on another", {{Step::Reason, "the printer Gone is not available"}, {Step::Printed}}, "Ticket 7 has been printed."},
        {"a PDF only", {{Step::Pdf, "7.pdf"}, {Step::Reason, "printing on paper is turned off for this computer"}},
         "Ticket 7 has been filed as PDF (not printed on paper)."},
        {"a PDF beats a preview", {{Step::Previewed}, {Step::Pdf, "7.pdf"}}, "Ticket 7 has been filed as PDF (not printed on paper)."},
        {"a preview", {{Step::Previewed}}, "Ticket 7 was shown in the print preview."},
        {"one reason", {{Step::Reason, "its layout gone.fr3 is missing"}},
         "Ticket 7 was not printed: its layout gone.fr3 is missing, the ticket is stored."},
        {"the same reason twice is told once",
         {{Step::Reason, "the printer Gone is not available"}, {Step::Reason, "the printer Gone is not available"},
          {Step::Reason, "printing on paper is turned off for this computer"}},
         "Ticket 7 was not printed: the printer Gone is not available; printing on paper is turned off for this computer, the ticket is stored."},
        {"nothing at all", {}, "Ticket 7 was not printed: no ticket printer prints this ticket, the ticket is stored."},
    };
    for (const Case &c : cases) {
        // A new outcome for each case, since the steps add up and one left from the case before
        // would change the sentence.
        PrintOutcome outcome;
        for (const Step &step : c.steps) {
            switch (step.what) {
            case Step::Printed: outcome.addPrinted(); break;
            case Step::Pdf: outcome.addPdf(QString::fromLatin1(step.text)); break;
            case Step::Previewed: outcome.addPreviewed(); break;
            case Step::Reason: outcome.addReason(QString::fromLatin1(step.text)); break;
            }
        }
        // The subject is passed in, so the sentence begins with whatever name the caller gives the
        // ticket.
        EXPECT_EQ(outcome.sentence(QStringLiteral("Ticket 7")), QString::fromLatin1(c.sentence)) << c.name;
    }
}

} // namespace
