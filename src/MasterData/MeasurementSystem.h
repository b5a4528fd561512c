#pragma once

// Switches the company to a measurement system (1 imperial, anything else metric): runs the
// measurement-unit script of the locale ("en-US" for imperial, "en-CA" otherwise) from the
// DMDb folder of the engine SQL folder on the shared connection, when the script is there, then
// stores the system in the group "App" and its default weight and charge units as
// DefaultTicketUnit and DefaultInvoiceUnit of the group "WeighOut". Script errors go to the caller.
void SetMeasurementSystem(int system);
