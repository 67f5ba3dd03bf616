#pragma once
// The controls that frame every pane's content in its form resource: the
// background, the layouts it nests in and, where the pane has them, its
// tool bar and the tool bar's layout.

// Binds the pane's chrome fields to the resource's controls of their names
// (before LoadResource).
template <class Pane>
void MoBindPaneChrome(Pane& pane) {
    pane.BindField(u"BackgroundRect", pane.BackgroundRect);
    pane.BindField(u"EntireLayout", pane.EntireLayout);
    pane.BindField(u"BaseLayout", pane.BaseLayout);
    pane.BindField(u"ContentLayout", pane.ContentLayout);
    if constexpr (requires { pane.ToolBar; }) pane.BindField(u"ToolBar", pane.ToolBar);
    if constexpr (requires { pane.ToolBarLayout; }) pane.BindField(u"ToolBarLayout", pane.ToolBarLayout);
}
