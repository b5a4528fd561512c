// The main window deleted with a page still open in it (a host that frees its window, the end of
// a run that never went Home), as narrow as a 1024 x 600 monitor leaves it: each page goes whole
// with it, whatever it arranged for the narrow window: the weighing screens, the editors (and the
// module each holds its data in, which the main window frees after the page), each
// unattended station (in the tile and in a window of its own), and the settings window with one
// of its pages chosen.
#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Window/FrameSettings.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

struct OpenPage {
    const char *name;
    Ui::TileItem *TFormMain::*tile;
    // The industry the site weighs for (which weighing screen the Print Tickets tile opens).
    int viewType;
    // The class of the page the tile opens.
    const char *page;
    // Whether the page stands its lists below the ticket on a narrow window.
    bool stacks;
    // The settings page chosen in the settings window's side bar, where the page is that window.
    const char *settingsPage = nullptr;
    // The terminal opens in a window of its own, beside the main window.
    bool ownWindow = false;
};

class MainWindowDeletedOverAPage : public testing::TestWithParam<OpenPage>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        TWeighOutSettings settings;
        settings.WeighOutViewType = GetParam().viewType;
        settings.SetAllowInOut(true);
        settings.UnattendedNewWindow = GetParam().ownWindow;
        settings.Save();
    }
    void TearDown() override { stopProgram(); }
};

TEST_P(MainWindowDeletedOverAPage, ThePageGoesWholeWithIt)
{
    const OpenPage &c = GetParam();
    form->showNormal();
    form->resize(1024, 600);
    settle();
    (form->*c.tile)->click();
    settle();
    QWidget *page = nullptr;
    if (c.ownWindow) {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->inherits(c.page))
                page = window;
        ASSERT_NE(page, nullptr) << "the tile opened no " << c.page;
    } else {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        page = open ? open->detail() : nullptr;
        ASSERT_NE(page, nullptr) << "the tile opened no page";
        ASSERT_STREQ(page->metaObject()->className(), c.page);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 10000));
    settle();
    if (c.settingsPage) {
        auto *settings = qobject_cast<TFrameSettings *>(page);
        ASSERT_NE(settings, nullptr);
        Ui::NavBarItem *chosen = nullptr;
        for (Ui::NavBarGroup *group : settings->dxNavBar1->groups())
            for (Ui::NavBarItem *item : group->links())
                if (item->caption() == QLatin1String(c.settingsPage) && item->isVisible())
                    chosen = item;
        ASSERT_NE(chosen, nullptr) << "the side bar offers no " << c.settingsPage;
        chosen->click();
        settle();
    }
    if (c.stacks) {
        const QWidget *lists = page->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
        const QWidget *ticket = page->findChild<QWidget *>(QStringLiteral("dxLayoutGroupRight"));
        ASSERT_TRUE(lists && ticket);
        EXPECT_GT(lists->mapTo(page, QPoint(0, 0)).y(), ticket->mapTo(page, QPoint(0, 0)).y()) << "the lists did not go below the ticket";
    }
    // The module that holds an editor's data is the main window's to free, after the page.
    const QPointer<QObject> module = form->EditorDataModule();
    // A fault here ends the test program, which fails the test.
    stopProgram();
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(module.isNull()) << "the page's module outlived the main window";
}

const OpenPage pages[] = {
    {"StandardWeighing", &TFormMain::dxTileControl1ItemTicket, 1, "TFrameTicket", true},
    {"GrainWeighing", &TFormMain::dxTileControl1ItemTicket, 2, "TFrameTicketAgri", true},
    {"RetailCounter", &TFormMain::dxTileControl1ItemTicket, 5, "TFrameTicketRetail", false},
    {"CompactWeighing", &TFormMain::dxTileControl1ItemTicket, 6, "TFrameTicketCompact", false},
    {"TicketEditor", &TFormMain::dxTileControl1ItemEditorTickets, 1, "TFrameEditorTicket", false},
    {"CustomerEditor", &TFormMain::dxTileControl1ItemEditorCustomer, 1, "TFrameEditorCustomer", false},
    {"TruckEditor", &TFormMain::dxTileControl1ItemEditorTruck, 1, "TFrameEditorTruck", false},
    {"MaterialEditor", &TFormMain::dxTileControl1ItemEditorMaterial, 1, "TFrameEditorMaterial", false},
    {"ZoneEditor", &TFormMain::dxTileControl1ItemEditorZone, 1, "TFrameEditorZone", false},
    {"OrderEditor", &TFormMain::dxTileControl1ItemEditorOrder, 1, "TFrameEditorOrder", false},
    {"CarrierEditor", &TFormMain::dxTileControl1ItemEditorCarrier, 1, "TFrameEditorCarrier", false},
    {"VehicleTypeEditor", &TFormMain::dxTileControl1ItemEditorVehicleType, 1, "TFrameEditorVehicleType", false},
    {"PriceRuleEditor", &TFormMain::dxTileControl1ItemEditorPriceRule, 1, "TFrameEditorPriceRule", false},
    {"TaxRateEditor", &TFormMain::dxTileControl1ItemEditorTaxRate, 1, "TFrameEditorTaxRate", false},
    {"MeasurementUnitEditor", &TFormMain::dxTileControl1ItemEditorMeasurementUnit, 1, "TFrameEditorMeasurementUnit", false},
    {"CompanyEditor", &TFormMain::dxTileControl1ItemEditorCompany, 1, "TFrameEditorCompany", false},
    {"TicketNumberEditor", &TFormMain::dxTileControl1ItemEditorTicketNumber, 1, "TFrameEditorTicketNumber", false},
    {"InvoiceEditor", &TFormMain::dxTileControl1ItemInvoices, 1, "TFrameEditorInvoice", false},
    {"Reports", &TFormMain::dxTileControl1ItemFastReports, 1, "TFrameLayoutFastReport", false},
    {"ReferenceTerminal", &TFormMain::dxTileControl1ItemUnattendedTouch2, 1, "TFrameUnattendedTouch2", false},
    {"GenericTerminal", &TFormMain::dxTileControl1ItemUnattendedTouch2, 0, "TFrameUnattendedTouchXARN", false},
    {"FuelDepotKiosk", &TFormMain::dxTileControl1ItemUnattendedTouch2, 7, "TFrameUnattendedTouchQOV", false},
    {"SecondCustomerKiosk", &TFormMain::dxTileControl1ItemUnattendedTouch2, 8, "TFrameUnattendedTouchHalvenrow", false},
    {"TerminalInItsOwnWindow", &TFormMain::dxTileControl1ItemUnattendedTouch2, 1, "TFormUnattended", false, nullptr, true},
    {"SettingsPrintTickets", &TFormMain::dxTileControl1ItemSettings, 1, "TFrameSettings", false, "Print Tickets"},
    {"SettingsUnattendedKiosk", &TFormMain::dxTileControl1ItemSettings, 1, "TFrameSettings", false, "Unattended Kiosk"},
    {"SettingsScale", &TFormMain::dxTileControl1ItemSettings, 1, "TFrameSettings", false, "Scale"},
    {"SettingsCamera", &TFormMain::dxTileControl1ItemSettings, 1, "TFrameSettings", false, "Camera"},
    {"SettingsConnection", &TFormMain::dxTileControl1ItemSettings, 1, "TFrameSettings", false, "Connection"},
};

INSTANTIATE_TEST_SUITE_P(Pages, MainWindowDeletedOverAPage, testing::ValuesIn(pages),
                         [](const testing::TestParamInfo<OpenPage> &info) { return std::string(info.param.name); });

} // namespace
