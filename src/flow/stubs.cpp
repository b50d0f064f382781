// Placeholders for the problem-flow routines until they are written.
#include "flow/flow.h"

namespace aromatics {

void SelectProblem(State&, Machine&) {}
void ExplainCompound(State&, Machine&) {}
void FinishProblem(State&, Machine&) {}

}  // namespace aromatics
