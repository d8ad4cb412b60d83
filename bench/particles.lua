-- Particle update: an array of structures moved and bounced, many steps.
local p = {}
for i = 0, 999 do p[i] = { x = i, y = i * 0.5, vx = 1.5, vy = -0.75 } end
for step = 1, 1000 do
  for i = 0, 999 do
    local q = p[i]
    q.x = q.x + q.vx * 0.01
    q.y = q.y + q.vy * 0.01
    if q.x < 0.0 or q.x > 1000.0 then q.vx = -q.vx end
    if q.y < 0.0 or q.y > 1000.0 then q.vy = -q.vy end
  end
end
