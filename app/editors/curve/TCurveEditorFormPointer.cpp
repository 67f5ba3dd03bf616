// The curve editor's pointer on the graph and its header control edits.
#include "app/editors/curve/TCurveEditorForm.h"

void TCurveEditorForm::Image1MouseDown(TObject*, TMouseButton, TShiftState, float, float) {}
void TCurveEditorForm::Image1MouseMove(TObject*, TShiftState, float, float) {}
void TCurveEditorForm::Image1MouseUp(TObject*, TMouseButton, TShiftState, float, float) {}
void TCurveEditorForm::ScrollBox1MouseDown(TObject*, TMouseButton, TShiftState, float, float) {}
void TCurveEditorForm::ScrollBox1MouseMove(TObject*, TShiftState, float, float) {}
void TCurveEditorForm::ScrollBox1MouseUp(TObject*, TMouseButton, TShiftState, float, float) {}
void TCurveEditorForm::DPopupBox1Change(TObject*) {}
void TCurveEditorForm::DPopupBox3Change(TObject*) {}
void TCurveEditorForm::CheckBox1Change(TObject*) {}
