#pragma once

#include "Platform/Ui/Core/ScreenHook.h"

// What the operator chose to carry from the previous item line of a sale into a new one: one
// of four exclusive choices, or neither, and then the two independent check boxes.
struct TRetailCopyChoice {
    bool GrossToTare = false;
    bool TareToGross = true;
    bool NetToGross = false;
    bool DoNotCopyWeights = false;
    bool GrossToGross = false;
    bool TareToTare = false;
};

// The Copy Values window: shown modally, it offers the choices it kept from its last use and
// answers true for OK, with the choices made. The screens install it at start-up
// (InstallRetailCopyValuesWindow); without it nothing is shown and the answer is false.
using TRetailCopyValuesDialog = Ui::ScreenHook<struct TRetailCopyValuesDialogTag, bool(TRetailCopyChoice &)>;
