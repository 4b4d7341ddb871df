#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook, as JSON, for the sheet tests to compare."""
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape


def color(c):
    return c.rgb if c is not None and c.type == "rgb" else None


def side(s):
    return {"style": s.style, "color": color(s.color)}


def cell(c):
    return {
        "value": unescape(c.value) if isinstance(c.value, str) else c.value,
        "font": c.font.name,
        "size": c.font.sz,
        "bold": bool(c.font.b),
        "italic": bool(c.font.i),
        "underline": c.font.u,
        "strike": bool(c.font.strike),
        "color": color(c.font.color),
        "fill": c.fill.fill_type,
        "fillColor": color(c.fill.fgColor),
        "horizontal": c.alignment.horizontal,
        "vertical": c.alignment.vertical,
        "wrap": bool(c.alignment.wrap_text),
        "borders": [side(c.border.left), side(c.border.right), side(c.border.top),
                    side(c.border.bottom)],
    }


def sheet(ws):
    widths = {}
    for dim in ws.column_dimensions.values():
        if dim.width is not None and dim.customWidth:
            for index in range(dim.min, dim.max + 1):
                widths[index - 1] = dim.width
    # A row as high as the sheet's default carries no height of its own.
    default = ws.sheet_format.defaultRowHeight
    heights = {}
    for r in range(1, ws.max_row + 1):
        height = ws.row_dimensions[r].height if r in ws.row_dimensions else None
        heights[r - 1] = default if height is None else height
    rows = [[cell(c) for c in row] for row in ws.iter_rows()]
    return {"name": ws.title, "widths": widths, "heights": heights, "cells": rows}


book = openpyxl.load_workbook(sys.argv[1])
json.dump({"title": book.properties.title, "creator": book.properties.creator,
           "sheets": [sheet(ws) for ws in book.worksheets]}, sys.stdout, ensure_ascii=False)
