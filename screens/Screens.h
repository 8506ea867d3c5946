#pragma once

// Creates the thirteen screens in their fixed order; the first is the main screen.
void CreateForms();
