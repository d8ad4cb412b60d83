-- Sieve of Eratosthenes over two million numbers, five times.
local N = 2000000
local composite = {}
local count
for round = 1, 5 do
  for i = 0, N do composite[i] = false end
  count = 0
  for i = 2, N do
    if not composite[i] then
      count = count + 1
      for j = i * 2, N, i do composite[j] = true end
    end
  end
end
