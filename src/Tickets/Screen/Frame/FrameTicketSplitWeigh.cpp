// Split and axle weighing on the weighing screen.
#include <QAction>

#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

void TFrameTicket::ActionEnableSplitWeighingExecute()
{
    if (!ActionEnableSplitWeighing->isChecked()) {
        if (SplitWeighWindow) {
            SplitWeighWindow->close();
            delete SplitWeighWindow.data();
        }
        SplitWeighWindow = nullptr;
        return;
    }
    if (!SplitWeighWindow) {
        auto *window = new TFormSplitWeigh(nullptr);
        // The weight table names the unit of the scale the screen shows at the time it is built.
        // Its weights are those the ticket stores: where this computer shows another unit than
        // the database's, the table names the database's.
        QPointer<TFrameTicket> screen(this);
        window->SetWeightUnitFunction([screen]() -> QString {
            if (const ShownWeightUnit unit = screen ? screen->ShownUnit() : ShownWeightUnit(QString()); unit.Converts() && !unit.StoredUnit().isEmpty())
                return unit.StoredUnit();
            if (screen && screen->ScaleModule() && !screen->ScaleModule()->StatusUnits.trimmed().isEmpty())
                return screen->ScaleModule()->StatusUnits.trimmed();
            return QStringLiteral("kg");
        });
        window->SetGetWeightAction(ActionSplitWeighAdd);
        SplitWeighWindow = window;
    }
    Ui::CarryShortcuts(this, SplitWeighWindow);
    static_cast<TFormSplitWeigh *>(SplitWeighWindow.data())->Placement->ShowInView();
}
