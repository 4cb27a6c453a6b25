#pragma once

namespace Quorix {

class TModule;
class TQuorix;
class TQuorixActionsLoader;

// What a replacement or a copy does to the model, before anything goes to the bus. Each step
// logs what it had to leave out into the installation log.

// A replacement of the same type or family: the defective module's image (the range both
// images have), its action links and the references of the other modules move to the
// replacement; a touch panel gets its type's default touch settings. Here and below, every other
// module whose action table the links changed is serialised.
void TakeOverModule(TQuorix& installation, TModule& defective, TModule& replacement);

// A replacement by the next generation: names and channel settings move, the links move and
// take the action numbers of the new type (a link whose action the new type lacks is dropped);
// the stored actions of initiators outside the project stay behind, with a line in the log that
// counts them; the replacement is serialised.
void ConvertModule(TQuorix& installation, TModule& defective, TModule& replacement,
                   const TQuorixActionsLoader* catalogue);

// Copies the source's image (the range both have) and action links onto the target, a module of
// the same type; a link between two channels of the source links their copies.
void CopyModule(TModule& source, TModule& target);

} // namespace Quorix
