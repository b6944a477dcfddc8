// Display attributes that an attribute exporter may report: line font, caps and joins, fill and
// pen patterns, overlap control.
#pragma once

// Value sets that the attribute exporter's style queries write through reference parameters. The
// line font has no None entry, so a zeroed font reads as solid, while zero in the other sets is
// None.
enum ZILK_Attribute_Line_Font {
  ZILK_Line_Font_Solid = 0,
  ZILK_Line_Font_Dashed = 1,
  ZILK_Line_Font_Dotted = 2,
  ZILK_Line_Font_DashDot = 3,
  ZILK_Line_Font_DashDotDot = 4,
  ZILK_Line_Font_Phantom = 5,
  ZILK_Line_Font_Centre = 6,
};

// GetLineStyle uses this one set for four separate outputs: startCap, endCap, dashStartCap and
// dashEndCap.
enum ZILK_Attribute_Line_Cap {
  ZILK_Line_Cap_None = 0,
  ZILK_Line_Cap_Butt = 1,
  ZILK_Line_Cap_Round = 2,
  ZILK_Line_Cap_Square = 3,
  ZILK_Line_Cap_Arrow = 4,
};

enum ZILK_Attribute_Line_Join {
  ZILK_Line_Join_None = 0,
  ZILK_Line_Join_Miter = 1,
  ZILK_Line_Join_Round = 2,
  ZILK_Line_Join_Bevel = 3,
};

enum ZILK_Attribute_Fill_Pattern {
  ZILK_Fill_Pattern_None = 0,
  ZILK_Fill_Pattern_Solid = 1,
  ZILK_Fill_Pattern_Hatch = 2,
  ZILK_Fill_Pattern_CrossHatch = 3,
};

// Not interchangeable with the line fonts by cast: dashed is 2 here but 1 there, where 2 is
// dotted.
enum ZILK_Attribute_Pen_Pattern {
  ZILK_Pen_Pattern_None = 0,
  ZILK_Pen_Pattern_Solid = 1,
  ZILK_Pen_Pattern_Dashed = 2,
};

enum ZILK_Attribute_Overlap_Control {
  ZILK_Overlap_Control_None = 0,
  ZILK_Overlap_Control_Over = 1,
  ZILK_Overlap_Control_Under = 2,
};
