-- String building: append digits and words to a growing string, then cut it back.
local s = ""
local total = 0
for i = 0, 999999 do
  s = s .. "x" .. (i % 10)
  if #s > 1000 then
    total = total + #s
    s = ""
  end
end
