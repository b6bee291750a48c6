# A form description as C that xgettext reads: each caption and hint as a
# call of Translated on the line it stands on, every other line blank, so
# that references name the form's own lines. 'it''s' is "it's".
/^ *(Caption|Hint) = '.+'$/ {
  text = $0
  sub(/^[^']*'/, "", text)
  sub(/'$/, "", text)
  gsub(/''/, "'", text)
  gsub(/\\/, "\\\\", text)
  gsub(/"/, "\\\"", text)
  printf "Translated(\"%s\");\n", text
  next
}
{ print "" }
