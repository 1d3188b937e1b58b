#pragma once
// Registers the localisation components (the manager, the language buttons'
// notifier, the labels and the font override data) with their template
// fields and bindable methods, and the parser of a label's "csvLineNo"
// (a line number or a LocIDs name).
namespace localisation {

void RegisterLocalisationComponents();

}  // namespace localisation
