#!/usr/bin/env bash
# Makes the workbooks the sheet-reading tests read, so no test needs the programs that wrote them:
# escuela-calc.xlsx and escuela-calc.ods by LibreOffice Calc from escuela.fods (a flat ODS kept
# beside them), escuela-openpyxl.xlsx by Python's openpyxl. Needs libreoffice-calc-nogui and
# python3-openpyxl; run it from anywhere.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for format in xlsx ods; do
  HOME=$profile soffice --headless --convert-to "$format" --outdir "$profile" escuela.fods >/dev/null
  mv "$profile/escuela.$format" "escuela-calc.$format"
done
/usr/bin/python3 escuela-openpyxl.py escuela-openpyxl.xlsx
