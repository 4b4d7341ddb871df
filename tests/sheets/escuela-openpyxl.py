# Writes escuela-openpyxl.xlsx, a school's workbook as Python's openpyxl writes it (absolute part
# names, inline strings). make-fixtures.sh runs it with /usr/bin/python3.
import datetime
import sys

import openpyxl
from openpyxl.styles import Alignment, Font, PatternFill

book = openpyxl.Workbook()
first = book.active
first.title = "1A"
first["A1"] = "Hora"
first["B1"] = "Lunes"
first["C1"] = "Martes"
for cell in (first["A1"], first["B1"], first["C1"]):
    cell.font = Font(name="Arial", size=12, bold=True, color="FFFFFF")
    cell.fill = PatternFill("solid", fgColor="1F4E79")
    cell.alignment = Alignment(horizontal="center")
first["A2"] = "9:00"
first["B2"] = "Matemáticas"
first["B2"].font = Font(name="Times New Roman", size=10, italic=True, underline="single")
first["C2"] = "Lengua"
first["C2"].font = Font(name="Courier New", size=9, strike=True, color="C00000")
first["C2"].alignment = Alignment(horizontal="right")
first["A3"] = "10:00"
first["B3"] = "Recreo"
first.merge_cells("B3:C3")
first["B3"].alignment = Alignment(horizontal="justify")
first["A4"] = datetime.date(2027, 1, 4)
first["A4"].number_format = "dd/mm/yyyy"
first["B4"] = 3.5
first["B4"].number_format = "0.00"
first["C4"] = 0.25
first["C4"].number_format = "0%"
first.column_dimensions["A"].width = 10
first.column_dimensions["B"].width = 20
first.row_dimensions[1].height = 24
second = book.create_sheet("1B")
second["A1"] = "Viernes"
second["B1"] = 42
book.save(sys.argv[1])
