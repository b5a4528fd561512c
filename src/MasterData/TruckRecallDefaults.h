#pragma once

// Whether a new truck recalls its last customer, order, order item and zone: the weighing
// options "AssignToCustomer", "AssignToOrder", "AssignToItem" and "AssignToZone" of the
// application settings (group "WeighOut"), each set only when its text is exactly "True".
struct TTruckRecallDefaults {
    bool Customer = false;
    bool Order = false;
    bool Item = false;
    bool Zone = false;
};

// Reads the four options; all off when the settings store cannot be opened.
TTruckRecallDefaults ReadTruckRecallDefaults();
